#pragma once
// CONTRACT (used by MidiOutput and MidiFileExporter): the capture store of sent MIDI messages.
// Implemented with the rest of the capture store; this header fixes the calls others make.

#include <cstdint>
#include <cstdio>

namespace cantalo {

class MessagePresenter;

class MidiCapture
{
public:
    explicit MidiCapture(MessagePresenter* messages = nullptr);
    ~MidiCapture();

    // A new anonymous temporary file; the previous one is closed (and so removed).
    void Start();
    // Appends the record of one sent message (status without channel); nothing without a file.
    void RecordMessage(std::uint8_t status, std::uint8_t data1, std::uint8_t data2);
    void AddSilentFrame();

    bool CaptureAvailable() const;
    std::int32_t CapturedBytes() const;
    std::uint32_t SilentFrames() const;
};

} // namespace cantalo
