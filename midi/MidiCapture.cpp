#include "midi/MidiCapture.h"

#include <array>
#include <limits>

#include "base/Messages.h"
#include "midi/ChannelMessages.h"
#include "midi/VariableLength.h"

namespace cantalo {

namespace {

using namespace midi;

// A stretch of at least this many silent frames is written as long blocks first, so that the
// remaining delta fits a four-byte variable-length quantity.
constexpr std::uint32_t kLongGapFrames = 262144;
constexpr std::uint32_t kLongGapStep = 262143;
// Note on of note 0 with velocity 0, a delta of 268435200 ticks, note off of note 0, delta 0.
constexpr std::array<std::uint8_t, 11> kLongGapBlock = {0x90, 0x00, 0x00, 0xFF, 0xFF, 0xFE,
                                                        0x00, 0x80, 0x00, 0x00, 0x00};

// The capture stops growing before its byte count could overflow; the export adds its prefix
// and end of track to it.
constexpr std::int32_t kMaxCapturedBytes = std::numeric_limits<std::int32_t>::max() - 4096;

} // namespace

MidiCapture::MidiCapture(MessagePresenter* messages) : messages_(messages) {}

MidiCapture::~MidiCapture() = default;

void MidiCapture::Discard()
{
    file_.reset();
    captureAvailable_ = false;
    capturedBytes_ = 0;
    silentFrames_ = 0;
}

void MidiCapture::Start()
{
    file_.reset();
    file_.reset(std::tmpfile());
    captureAvailable_ = file_ != nullptr;
    capturedBytes_ = 0;
    if (!captureAvailable_ && messages_ != nullptr)
        messages_->ShowMessage(strings::kTemporaryFileFailed, kMessageError);
}

void MidiCapture::RecordMessage(std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
{
    if (file_ == nullptr)
        return;
    // Data bytes keep 7 bits, so that no value can be taken for a status in the file.
    data1 &= 0x7F;
    data2 &= 0x7F;

    std::uint8_t record[5];
    std::size_t length = 0;
    switch (status & 0xF0) {
    case kNoteOff:
        record[0] = kNoteOff;
        record[1] = data1;
        record[2] = data2;
        record[3] = 0x00;
        length = 4;
        break;
    case kNoteOn:
        AppendGapFiller();
        record[0] = kNoteOn;
        record[1] = data1;
        record[2] = data2;
        record[3] = 0x00;
        length = 4;
        break;
    case kControlChange:
        if (data1 == kAllNotesOff)
            AppendGapFiller();
        record[0] = kControlChange;
        record[1] = data1;
        record[2] = data2;
        record[3] = 0x00;
        length = 4;
        break;
    case kProgramChange:
        // A program change has one data byte; the zero after it is the delta to the next event.
        record[0] = kProgramChange;
        record[1] = data1;
        record[2] = 0x00;
        length = 3;
        break;
    case kPitchBend:
        // Each sounding frame's pitch bend carries the frame's 1024 ticks to the next event.
        record[0] = kPitchBend;
        record[1] = data1;
        record[2] = data2;
        length = 3 + PutVariableLength(kTicksPerFrame, record + 3);
        break;
    default:
        return;
    }
    Append(record, length);
}

void MidiCapture::AddSilentFrame()
{
    if (silentFrames_ < std::numeric_limits<std::uint32_t>::max())
        ++silentFrames_;
}

bool MidiCapture::CaptureAvailable() const
{
    return captureAvailable_;
}

std::int32_t MidiCapture::CapturedBytes() const
{
    return capturedBytes_;
}

std::uint32_t MidiCapture::SilentFrames() const
{
    return silentFrames_;
}

bool MidiCapture::ReadCaptured(std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    if (file_ == nullptr)
        return false;
    bytes.assign(static_cast<std::size_t>(capturedBytes_ > 0 ? capturedBytes_ : 0), 0);
    std::FILE* file = file_.get();
    std::fflush(file);
    std::rewind(file);
    if (!bytes.empty())
        (void)std::fread(bytes.data(), 1, bytes.size(), file);
    // Records that follow (a program change while stopped) go on at the end of the file.
    std::fseek(file, 0, SEEK_END);
    return true;
}

void MidiCapture::Append(const std::uint8_t* bytes, std::size_t count)
{
    if (count == 0 || capturedBytes_ > kMaxCapturedBytes - static_cast<std::int32_t>(count))
        return;
    capturedBytes_ += static_cast<std::int32_t>(std::fwrite(bytes, 1, count, file_.get()));
}

void MidiCapture::AppendGapFiller()
{
    if (silentFrames_ == 0)
        return;
    // Built in memory and written in pieces of whole blocks, then the final delta.
    std::array<std::uint8_t, 16 * kLongGapBlock.size()> buffer;
    std::size_t used = 0;
    while (silentFrames_ >= kLongGapFrames) {
        if (used + kLongGapBlock.size() > buffer.size()) {
            Append(buffer.data(), used);
            used = 0;
        }
        std::copy(kLongGapBlock.begin(), kLongGapBlock.end(), buffer.begin() + used);
        used += kLongGapBlock.size();
        silentFrames_ -= kLongGapStep;
    }
    if (used + 3 + 4 > buffer.size()) {
        Append(buffer.data(), used);
        used = 0;
    }
    buffer[used++] = kNoteOn; // note 0 with velocity 0 sounds nothing
    buffer[used++] = 0x00;
    buffer[used++] = 0x00;
    used += PutVariableLength(silentFrames_ * kTicksPerFrame, buffer.data() + used);
    Append(buffer.data(), used);
    silentFrames_ = 0;
}

} // namespace cantalo
