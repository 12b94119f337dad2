#pragma once
// Writes the capture of the last run as a Standard MIDI File (format 1, two tracks, 11025 ticks
// per quarter note). The fixed beginning of the file is built when the converter is turned on;
// an export puts it in front of the captured bytes and writes the whole file at once. A failed
// export shows "Failed to save MIDI file:\n", the path and the cause, and returns false.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cantalo {

class MessagePresenter;
class MidiCapture;

class MidiFileExporter
{
public:
    MidiFileExporter(MidiCapture& capture, MessagePresenter* messages = nullptr);

    // Builds the file's beginning with program change `program` at the start of the second
    // track and the first track named " " followed by the user's login name.
    void BuildPrefix(int program);
    // The same with a creator name of the caller's choice.
    void BuildPrefix(int program, std::string_view creatorName);

    // Writes prefix, captured bytes and end of track to path; an existing file is replaced only
    // by the complete new one. False without a built prefix or a capture file (nothing is
    // written), or after a failure that was shown.
    bool ExportTo(const std::string& path);

    // The whole file as ExportTo would write it; empty when it cannot be built.
    std::vector<std::uint8_t> BuildFile();

    const std::vector<std::uint8_t>& Prefix() const { return prefix_; }
    const std::string& TrackNameText() const { return trackNameText_; }

    // " " and the creator's name, cut after at most 127 bytes on a UTF-8 character boundary.
    static std::string MakeTrackNameText(std::string_view creatorName);
    // The login name of the user running the program; empty when none can be found.
    static std::string LoginName();

    static constexpr std::size_t kMaxTrackNameBytes = 127;

private:
    MidiCapture& capture_;
    MessagePresenter* messages_;
    std::vector<std::uint8_t> prefix_;
    std::string trackNameText_;
};

} // namespace cantalo
