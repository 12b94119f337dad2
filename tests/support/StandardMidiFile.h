/*
 * Reads the bytes in one forward pass: ParseMidiFile takes the file header and each track header
 * through one MidiReader, then lends that reader to ParseTrack, which leaves it at the track's end
 * for the next round. Byte and Big check no bounds, so Has must be asked before them. Failure
 * travels as text: ParseTrack returns a message, and ParseMidiFile puts the track's index before
 * it in the error, stops there and keeps the tracks that were already complete.
 */
#pragma once
// A strict reader of the Standard MIDI Files this system writes: a header, then tracks of
// complete events with explicit status bytes, each track closed by end of track and nothing
// after it. Header only; used by the fuzz targets and the soak to check every export.

#include <cstdint>
#include <string>
#include <vector>

namespace cantalo::test {

struct MidiFileEvent
{
    std::uint32_t delta = 0;
    std::uint8_t status = 0; // 0xFF for a meta event
    std::uint8_t data1 = 0;  // the meta event's type
    std::uint8_t data2 = 0;
    bool operator==(const MidiFileEvent&) const = default;
};

struct MidiFileTrack
{
    std::uint32_t length = 0; // as its header says
    std::vector<MidiFileEvent> events;
};

struct MidiFile
{
    std::string error; // empty when the whole file parsed
    // Stays -1 when the header is refused, so a failed read cannot pass for format 0.
    int format = -1;
    int division = 0;
    std::vector<MidiFileTrack> tracks;
};

namespace detail {

class MidiReader
{
public:
    explicit MidiReader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    // Subtracts instead of adding to at_, so a huge count read from the file cannot wrap round and
    // seem to fit.
    bool Has(std::size_t count) const { return count <= bytes_.size() - at_; }
    std::uint8_t Byte() { return bytes_[at_++]; }
    // Most significant byte first: 01 E0 gives 0x01E0, 480.
    std::uint32_t Big(int count)
    {
        std::uint32_t v = 0;
        for (int i = 0; i < count; ++i)
            v = v << 8 | Byte();
        return v;
    }
    // A variable-length quantity of at most four bytes.
    bool Quantity(std::uint32_t& value)
    {
        // Seven bits a byte, the high bit meaning that more follow: 81 48 gives 1 * 128 + 72 =
        // 200. A fourth byte with the high bit still set fails.
        value = 0;
        for (int i = 0; i < 4 && Has(1); ++i) {
            const std::uint8_t b = Byte();
            value = value << 7 | (b & 0x7F);
            if ((b & 0x80) == 0)
                return true;
        }
        return false;
    }
    std::size_t At() const { return at_; }

private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t at_ = 0;
};

inline std::string ParseTrack(MidiReader& r, std::size_t end, MidiFileTrack& track)
{
    bool ended = false;
    while (r.At() < end) {
        if (ended)
            return "events after end of track";
        MidiFileEvent e;
        // Has knows only the file's end. An event that runs over the track's own end is caught by
        // the comparisons with end further down.
        if (!r.Quantity(e.delta) || !r.Has(1))
            return "cut delta time";
        e.status = r.Byte();
        if (e.status == 0xFF) {
            std::uint32_t length = 0;
            if (!r.Has(1))
                return "cut meta event";
            e.data1 = r.Byte();
            if (!r.Quantity(length) || !r.Has(length) || r.At() + length > end)
                return "cut meta event";
            for (std::uint32_t i = 0; i < length; ++i)
                r.Byte();
            // An end of track that carries data does not count as one.
            ended = e.data1 == 0x2F && length == 0;
        } else {
            const std::uint8_t kind = e.status & 0xF0;
            // A first byte below 0x80 would be running status, which is refused here.
            if ((e.status & 0x80) == 0 || kind == 0xF0)
                return "no status byte or a system message";
            // Program change and channel pressure carry one data byte; data2 then stays 0 and
            // passes the range check below.
            const int dataBytes = kind == 0xC0 || kind == 0xD0 ? 1 : 2;
            if (!r.Has(static_cast<std::size_t>(dataBytes)) || r.At() + dataBytes > end)
                return "cut channel event";
            e.data1 = r.Byte();
            if (dataBytes == 2)
                e.data2 = r.Byte();
            if (e.data1 > 0x7F || e.data2 > 0x7F)
                return "a data byte above 127";
        }
        track.events.push_back(e);
    }
    if (!ended)
        return "no end of track";
    return r.At() == end ? "" : "track longer than its length";
}

} // namespace detail

inline MidiFile ParseMidiFile(const std::vector<std::uint8_t>& bytes)
{
    MidiFile file;
    detail::MidiReader r(bytes);
    // The reads run left to right: the letters MThd, then a length of 6, which leaves three 16-bit
    // fields of the 14 bytes.
    if (!r.Has(14) || r.Big(4) != 0x4D546864 || r.Big(4) != 6) {
        file.error = "no header";
        return file;
    }
    file.format = static_cast<int>(r.Big(2));
    const std::uint32_t tracks = r.Big(2);
    file.division = static_cast<int>(r.Big(2));
    for (std::uint32_t t = 0; t < tracks; ++t) {
        MidiFileTrack track;
        if (!r.Has(8) || r.Big(4) != 0x4D54726B) {
            file.error = "track " + std::to_string(t) + ": no track header";
            return file;
        }
        track.length = r.Big(4);
        // Checked first, so that the end handed to ParseTrack lies within the file.
        if (!r.Has(track.length)) {
            file.error = "track " + std::to_string(t) + ": longer than the file";
            return file;
        }
        if (const std::string error = detail::ParseTrack(r, r.At() + track.length, track);
            !error.empty()) {
            file.error = "track " + std::to_string(t) + ": " + error;
            return file;
        }
        file.tracks.push_back(std::move(track));
    }
    if (r.At() != bytes.size())
        file.error = "bytes after the last track";
    return file;
}

} // namespace cantalo::test
