#include "midi/MidiFileExporter.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#include "base/FileIo.h"
#include "base/Messages.h"
#include "midi/ChannelMessages.h"
#include "midi/MidiCapture.h"

namespace cantalo {

namespace {

constexpr std::uint16_t kTicksPerQuarterNote = 11025;
constexpr std::uint8_t kEndOfTrack[] = {0xFF, 0x2F, 0x00};
constexpr std::string_view kTrackNameLead = " ";
constexpr std::uint8_t kPitchBendRange = 12; // semitones, registered parameter 0

// The prefix ends with the second track's set-up: 16 bytes from the program change to the
// first captured event's delta. Its length field sits 16 bytes after the second "MTrk".
constexpr std::size_t kSecondTrackSetupBytes = 16;

void PutBigEndian32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value)
{
    out[at] = static_cast<std::uint8_t>(value >> 24);
    out[at + 1] = static_cast<std::uint8_t>(value >> 16);
    out[at + 2] = static_cast<std::uint8_t>(value >> 8);
    out[at + 3] = static_cast<std::uint8_t>(value);
}

void Append(std::vector<std::uint8_t>& out, std::initializer_list<std::uint8_t> bytes)
{
    out.insert(out.end(), bytes.begin(), bytes.end());
}

} // namespace

MidiFileExporter::MidiFileExporter(MidiCapture& capture, MessagePresenter* messages)
    : capture_(capture), messages_(messages)
{}

void MidiFileExporter::BuildPrefix(int program)
{
    BuildPrefix(program, LoginName());
}

void MidiFileExporter::BuildPrefix(int program, std::string_view creatorName)
{
    trackNameText_ = MakeTrackNameText(creatorName);
    const auto nameLength = static_cast<std::uint8_t>(trackNameText_.size());

    prefix_.clear();
    // Header: format 1, two tracks, 11025 ticks per quarter note.
    Append(prefix_, {'M', 'T', 'h', 'd', 0x00, 0x00, 0x00, 0x06, 0x00, 0x01, 0x00, 0x02,
                     kTicksPerQuarterNote >> 8, kTicksPerQuarterNote & 0xFF});
    // First track: the track name and its end.
    Append(prefix_,
           {'M', 'T', 'r', 'k', 0x00, 0x00, 0x00, static_cast<std::uint8_t>(nameLength + 8)});
    Append(prefix_, {0x00, 0xFF, 0x03, nameLength});
    prefix_.insert(prefix_.end(), trackNameText_.begin(), trackNameText_.end());
    Append(prefix_, {0x00, 0xFF, 0x2F, 0x00});
    // Second track: its length is filled in at export; then program and pitch-bend range 12.
    Append(prefix_, {'M', 'T', 'r', 'k', 0x00, 0x00, 0x00, 0x00});
    Append(prefix_, {0x00, midi::kProgramChange, static_cast<std::uint8_t>(program & 0x7F)});
    Append(prefix_, {0x00, midi::kControlChange, midi::kRpnMsb, 0x00});
    Append(prefix_, {0x00, midi::kControlChange, midi::kRpnLsb, 0x00});
    Append(prefix_, {0x00, midi::kControlChange, midi::kDataEntry, kPitchBendRange});
    Append(prefix_, {0x00}); // delta before the first captured event
}

std::vector<std::uint8_t> MidiFileExporter::BuildFile()
{
    std::vector<std::uint8_t> captured;
    if (prefix_.size() < kSecondTrackSetupBytes + 4 || !capture_.ReadCaptured(captured))
        return {};

    std::vector<std::uint8_t> file;
    file.reserve(prefix_.size() + captured.size() + sizeof(kEndOfTrack));
    file.insert(file.end(), prefix_.begin(), prefix_.end());
    file.insert(file.end(), captured.begin(), captured.end());
    file.insert(file.end(), std::begin(kEndOfTrack), std::end(kEndOfTrack));

    // The second track runs from after its length field to the end of the file.
    const std::size_t lengthAt = prefix_.size() - kSecondTrackSetupBytes - 4;
    PutBigEndian32(file, lengthAt, static_cast<std::uint32_t>(file.size() - (lengthAt + 4)));
    return file;
}

bool MidiFileExporter::ExportTo(const std::string& path)
{
    const std::vector<std::uint8_t> file = BuildFile();
    if (file.empty())
        return false;
    if (const int cause = files::ReplaceFile(path, file); cause != 0) {
        if (messages_ != nullptr)
            messages_->ShowFileError(cause, StringText(strings::kMidiSavePrefix) + path + "\n");
        return false;
    }
    return true;
}

std::string MidiFileExporter::MakeTrackNameText(std::string_view creatorName)
{
    std::string text(kTrackNameLead);
    text += creatorName;
    if (text.size() <= kMaxTrackNameBytes)
        return text;
    // Cut before the character that would cross the limit: back over continuation bytes.
    std::size_t cut = kMaxTrackNameBytes;
    while (cut > kTrackNameLead.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    text.resize(cut);
    return text;
}

std::string MidiFileExporter::LoginName()
{
    // The account the program runs as; the environment only when the account has no entry.
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    struct passwd entry
    {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_name != nullptr && found->pw_name[0] != '\0')
        return found->pw_name;
    for (const char* variable : {"LOGNAME", "USER"}) {
        if (const char* name = std::getenv(variable); name != nullptr)
            return name;
    }
    return {};
}

} // namespace cantalo
