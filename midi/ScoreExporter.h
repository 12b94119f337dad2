#pragma once
// Keeps the converter's per-block records of one run and writes them as a score: the notes a
// score reader would write (ScoreNotes) in a Standard MIDI File of plain notes (ScoreFile),
// beside the exact file of everything the MIDI output played. A failed export shows "Failed to
// save MIDI file:\n", the path and the cause, and returns false; an existing file is replaced
// only by the complete new one.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/NoteEvent.h"
#include "midi/ScoreFile.h"
#include "midi/ScoreNotes.h"

namespace cantalo {

class MessagePresenter;

class ScoreExporter
{
public:
    explicit ScoreExporter(MessagePresenter* messages = nullptr) : messages_(messages) {}

    // Forgets the records: a new run begins.
    void Clear() { records_.clear(); }
    // The record of the next block; every block of the run, silent ones too, in order.
    void Record(const NoteEvent& event) { records_.push_back(score::KeepRecord(event)); }
    // The same, kept already (where the samples could only be read on another thread).
    void Record(const score::BlockRecord& record) { records_.push_back(record); }
    const std::vector<score::BlockRecord>& Records() const { return records_; }

    std::vector<score::ScoreNote> Notes() const;
    std::vector<std::uint8_t> BuildFile(const score::ScoreFileSettings& settings) const;
    bool ExportTo(const std::string& path, const score::ScoreFileSettings& settings) const;

private:
    MessagePresenter* messages_;
    std::vector<score::BlockRecord> records_;
};

} // namespace cantalo
