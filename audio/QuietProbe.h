#pragma once
// Probing a MIDI or audio service that is not there makes RtMidi, libjack and alsa-lib print to
// standard error; that is expected while probing and says nothing to the user. While a
// QuietProbe lives, their diagnostics go nowhere; afterwards they print again. For the
// user-interface thread's probes only: the settings it changes are the process's.
// SilenceAlsaForGood() quiets alsa-lib for the whole run: its lines about cards that are not
// there say nothing a user can act on, and the programs report what failed in their own words.

#include <streambuf>

namespace cantalo {

class QuietProbe
{
public:
    QuietProbe();
    ~QuietProbe();
    QuietProbe(const QuietProbe&) = delete;
    QuietProbe& operator=(const QuietProbe&) = delete;

    // From the start of main, before any sound library runs.
    static void SilenceAlsaForGood();

private:
    void (*jackError_)(const char*);
    void (*jackInfo_)(const char*);
    void (*alsaError_)(const char*, int, const char*, int, const char*, ...);
    std::streambuf* cerr_;
};

} // namespace cantalo
