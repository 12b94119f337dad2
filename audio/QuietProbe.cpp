/*
 * Saves libjack's and alsa-lib's handlers and the buffer behind std::cerr, puts silent ones in
 * their place and restores them on destruction, so nested probes must end in reverse order.
 */
#include "audio/QuietProbe.h"

#include <alsa/error.h>
#include <jack/jack.h>

#include <iostream>

namespace cantalo {

namespace {

void Silent(const char*) {}
void SilentAlsa(const char*, int, const char*, int, const char*, ...) {}

} // namespace

QuietProbe::QuietProbe()
    : jackError_(jack_error_callback), jackInfo_(jack_info_callback), alsaError_(snd_lib_error),
      cerr_(std::cerr.rdbuf(nullptr))
{
    jack_set_error_function(&Silent);
    jack_set_info_function(&Silent);
    snd_lib_error_set_handler(&SilentAlsa);
}

void QuietProbe::SilenceAlsaForGood()
{
    // A QuietProbe created later saves this handler and puts it back, so the silence outlasts it.
    snd_lib_error_set_handler(&SilentAlsa);
}

QuietProbe::~QuietProbe()
{
    std::cerr.rdbuf(cerr_);
    std::cerr.clear();
    snd_lib_error_set_handler(alsaError_);
    jack_set_info_function(jackInfo_);
    jack_set_error_function(jackError_);
}

} // namespace cantalo
