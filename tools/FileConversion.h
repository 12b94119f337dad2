#pragma once
// One run of orcantalo-convert: an audio file through the capture device's file source and the
// converter engine, as fast as the engine takes blocks, with every block's record written as a
// CSV trace. Problems are printed through the message presenter; Run returns the exit code.

#include <atomic>
#include <memory>
#include <string>

#include "app/Messages.h"
#include "engine/ConverterEngine.h"
#include "tools/ConvertOptions.h"

namespace cantalo {
class FileSource;
}

namespace cantalo::convert {

class FileConversion : private ConverterSink
{
public:
    explicit FileConversion(MessagePresenter& messages);
    ~FileConversion();

    int Run(const ConvertOptions& options);

    // The trace header and one line of it.
    static std::string TraceHeader();
    static std::string TraceLine(long long block, const NoteEvent& e);

private:
    static void OnNote(const NoteEvent* event);
    bool ApplySettings(const ConvertOptions& options);
    bool WriteTrace(const std::string& path);
    void Fail(const std::string& text);

    // ConverterSink
    NoteCallback GetNoteCallback() override { return &FileConversion::OnNote; }
    void OnConverterStopped() override {}
    void OnNoisePrintCaptured(const double*, const double*) override {}
    void OnConverterError(int code) override;

    MessagePresenter& messages_;
    FileSource* source_ = nullptr; // owned by the engine's capture device
    std::unique_ptr<ConverterEngine> engine_;
    std::string trace_;
    long long blocks_ = 0;
    std::atomic<bool> failed_{false};
};

} // namespace cantalo::convert
