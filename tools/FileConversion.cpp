#include "tools/FileConversion.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <span>

#include "app/FileIo.h"
#include "audio/FileSource.h"

namespace cantalo::convert {

namespace {

// The one conversion of the process, for the engine's plain note callback.
FileConversion* gConversion = nullptr;

} // namespace

FileConversion::FileConversion(MessagePresenter& messages) : messages_(messages)
{
    gConversion = this;
}

FileConversion::~FileConversion()
{
    engine_.reset();
    gConversion = nullptr;
}

std::string FileConversion::TraceHeader()
{
    return "block,kind,note,volume,bendLsb,bendMsb,brightness,frequency,level\n";
}

std::string FileConversion::TraceLine(long long block, const NoteEvent& e)
{
    char line[160];
    std::snprintf(line, sizeof line, "%lld,%d,%d,%d,%d,%d,%d,%.6f,%.6f\n", block, e.kind, e.note,
                  e.volume, e.bendLsb, e.bendMsb, e.brightness, e.frequency, e.level);
    return line;
}

void FileConversion::OnNote(const NoteEvent* event)
{
    FileConversion& self = *gConversion;
    self.trace_ += TraceLine(self.blocks_++, *event);
}

void FileConversion::Fail(const std::string& text)
{
    std::fprintf(stderr, "ERROR: %s\n", text.c_str());
    failed_ = true;
}

void FileConversion::OnConverterError(int code)
{
    // A file that cannot be read is better told by the file source than by the sound-input
    // message the engine has for it.
    if (source_ && !source_->LastError().empty()) {
        Fail(source_->LastError());
        return;
    }
    ShowConverterError(messages_, code);
    failed_ = true;
}

bool FileConversion::ApplySettings(const ConvertOptions& o)
{
    ConverterEngine& e = *engine_;
    return e.SetLevels(o.minLevel, o.onsetLevel, o.maxLevel) == 0 &&
           e.SetNoteRange(o.lowNote, o.highNote) == 0 && e.SetPitchBendRange(o.bendRange) == 0 &&
           e.SetOnsetControl(o.onsetControl) == 0;
}

int FileConversion::Run(const ConvertOptions& o)
{
    auto source = std::make_unique<FileSource>(o.input, FileSource::Pace::Fast);
    source_ = source.get();
    engine_ = CreateConverterEngine(this, std::move(source));
    if (!engine_) {
        source_ = nullptr;
        return 1;
    }
    if (!ApplySettings(o))
        return 1;

    trace_ = TraceHeader();
    ConverterSettings s;
    s.minLevel = o.minLevel;
    s.onsetLevel = o.onsetLevel;
    s.maxLevel = o.maxLevel;
    s.lowNote = o.lowNote;
    s.highNote = o.highNote;
    s.bendRange = o.bendRange;
    s.onsetControl = o.onsetControl;
    if (engine_->StartConverting(s) != 0)
        return 1;
    // The source tells when the device has handed on its last whole block; a capture error
    // stops the engine.
    while (!source_->WaitUntilFinished(std::chrono::milliseconds(100))) {
        if (!engine_->IsConverting() || failed_)
            break;
    }
    engine_->StopConverting();
    // Destroying the engine waits for the capture thread, so the trace is complete.
    const bool atEnd = source_->AtEnd();
    source_ = nullptr;
    engine_.reset();
    if (failed_)
        return 1;
    if (!atEnd) {
        Fail("conversion of " + o.input + " stopped before the end of the file");
        return 1;
    }
    return WriteTrace(o.tracePath) ? 0 : 1;
}

bool FileConversion::WriteTrace(const std::string& path)
{
    if (path == "-") {
        if (std::fwrite(trace_.data(), 1, trace_.size(), stdout) != trace_.size() ||
            std::fflush(stdout) != 0) {
            Fail("cannot write the trace to standard output");
            return false;
        }
        return true;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(trace_.data());
    if (const int cause = files::ReplaceFile(path, std::span(bytes, trace_.size())); cause != 0) {
        Fail("cannot write trace file " + path + ": " + FileErrorText(cause));
        return false;
    }
    return true;
}

} // namespace cantalo::convert
