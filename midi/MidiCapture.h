#pragma once
// CONTRACT (used by MidiOutput and MidiFileExporter): the capture store of sent MIDI messages.
// Every sent message is written at once, as the bytes of a Standard MIDI File track body
// (event without channel, then the delta time to the next event), to an anonymous temporary
// file. A file that cannot be created is reported once through the message presenter; the
// capture then records nothing until the next Start.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace cantalo {

class MessagePresenter;

class MidiCapture
{
public:
    explicit MidiCapture(MessagePresenter* messages = nullptr);
    ~MidiCapture();
    MidiCapture(const MidiCapture&) = delete;
    MidiCapture& operator=(const MidiCapture&) = delete;

    // A new anonymous temporary file; the previous one is closed (and so removed).
    void Start();
    // Closes the file without a new one: nothing is captured or available until the next Start.
    void Discard();
    // Appends the record of one sent message (status without channel); nothing without a file.
    void RecordMessage(std::uint8_t status, std::uint8_t data1, std::uint8_t data2);
    void AddSilentFrame();

    bool CaptureAvailable() const;
    std::int32_t CapturedBytes() const;
    std::uint32_t SilentFrames() const;

    // The captured track bytes from the start of the file: CapturedBytes() bytes, zero where the
    // file holds fewer. False, and bytes empty, when no capture file exists. Later records are
    // still appended at the end.
    bool ReadCaptured(std::vector<std::uint8_t>& bytes);

    // One frame (2048 samples at 44100 Hz) is this many ticks of the file's time base.
    static constexpr std::uint32_t kTicksPerFrame = 1024;

private:
    struct FileCloser
    {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    // Writes bytes to the capture file and counts what the stream reports as written.
    void Append(const std::uint8_t* bytes, std::size_t count);
    // Writes the pending silent frames as the delta before the next event.
    void AppendGapFiller();

    MessagePresenter* messages_;
    std::unique_ptr<std::FILE, FileCloser> file_;
    std::int32_t capturedBytes_ = 0;
    std::uint32_t silentFrames_ = 0;
    bool captureAvailable_ = false;
};

} // namespace cantalo
