// orcantalo-live: turns the live sound input into MIDI without a window, for a JACK studio
// machine, a small board or a script.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/QuietProbe.h"
#include "base/StderrPresenter.h"
#include "base/Version.h"
#include "cli/ConvertOptions.h"
#include "cli/FileConversion.h"
#include "cli/LiveConversion.h"
#include "cli/OutputFiles.h"

int main(int argc, char** argv)
{
    using namespace cantalo;
    QuietProbe::SilenceAlsaForGood();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = convert::ParseConvertOptions(args, error, convert::Tool::kLive);
    if (!options) {
        std::fprintf(stderr, "ERROR: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(convert::LiveUsage().c_str(), stdout);
        return 0;
    }
    if (options->version) {
        std::fputs(VersionText("orcantalo-live").c_str(), stdout);
        return 0;
    }
    if (options->listDevices)
        return convert::FileConversion::ListDevices(stdout);
    // The stop signals are taken by the run itself: blocked here, before any thread starts, so
    // that no audio or MIDI thread is interrupted by them.
    convert::OutputFiles::InstallSignalHandlers();
    const sigset_t stop = convert::LiveConversion::StopSignals();
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    StderrPresenter messages;
    convert::LiveConversion live(messages);
    return live.Run(*options);
}
