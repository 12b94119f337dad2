// orcantalo-convert: converts an audio file with the same engine as the live program, without a
// display or a sound card.
#include <cstdio>
#include <string>
#include <vector>

#include "base/StderrPresenter.h"
#include "base/Version.h"
#include "cli/ConvertOptions.h"
#include "cli/FileConversion.h"
#include "cli/OutputFiles.h"

int main(int argc, char** argv)
{
    using namespace cantalo;
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = convert::ParseConvertOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "ERROR: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(convert::ConvertUsage().c_str(), stdout);
        return 0;
    }
    if (options->version) {
        std::fputs(VersionText("orcantalo-convert").c_str(), stdout);
        return 0;
    }
    if (options->listDevices)
        return convert::FileConversion::ListDevices(stdout);
    // Before any output is created: no signal may leave a temporary file behind.
    convert::OutputFiles::InstallSignalHandlers();
    StderrPresenter messages;
    convert::FileConversion conversion(messages);
    return conversion.Run(*options);
}
