#pragma once
// The MIDI side of one run of a tool, as the main panel turns it on: a new capture of what is
// sent, the Standard MIDI File's beginning, the device opened with its set-up messages; then
// every report played and recorded, and the take as a Standard MIDI File. Reports come on the
// capture thread and stops on either thread, so playing is serialised here. Failures (the
// device, the temporary capture file) are shown through the message presenter and the rest goes
// on.

#include <cstdint>
#include <mutex>
#include <vector>

#include "midi/MidiCapture.h"
#include "midi/MidiFileExporter.h"
#include "midi/MidiOutput.h"

namespace cantalo {
class MessagePresenter;
class MidiDevice;
} // namespace cantalo

namespace cantalo::convert {

class MidiSession
{
public:
    // No device: the messages are only recorded.
    MidiSession(MidiDevice* device, MessagePresenter& messages);

    void Start(const MidiOutput::Settings& settings);
    void Play(const NoteEvent& report);
    // Ends the sounding note and sends All Notes Off, when MIDI output is on; as the panel does
    // at every stop report.
    void Silence();
    // The take: everything played since Start. Empty when there is no capture file (the
    // capture store has said so).
    std::vector<std::uint8_t> BuildFile();

private:
    std::mutex mutex_;
    MidiOutput::Settings settings_;
    MidiCapture capture_;
    MidiFileExporter exporter_;
    MidiOutput output_;
};

} // namespace cantalo::convert
