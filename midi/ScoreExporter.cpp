/*
 * Works the notes, the file bytes and the file on disk out afresh from the kept records on each
 * call, so an export leaves the records as they were and can be repeated with other settings.
 */
#include "midi/ScoreExporter.h"

#include "base/FileIo.h"
#include "base/Messages.h"

namespace cantalo {

std::vector<score::ScoreNote> ScoreExporter::Notes() const
{
    return score::FindScoreNotes(records_);
}

std::vector<std::uint8_t> ScoreExporter::BuildFile(const score::ScoreFileSettings& settings) const
{
    return score::BuildScoreFile(Notes(), settings);
}

bool ScoreExporter::ExportTo(const std::string& path,
                             const score::ScoreFileSettings& settings) const
{
    if (const int cause = files::ReplaceFile(path, BuildFile(settings)); cause != 0) {
        // Without a presenter the return value alone tells of the failure.
        if (messages_ != nullptr)
            messages_->ShowFileError(cause, StringText(strings::kMidiSavePrefix) + path + "\n");
        return false;
    }
    return true;
}

} // namespace cantalo
