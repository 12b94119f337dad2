#include "cli/NoisePrintFile.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>

#include "audio/FileSource.h"
#include "base/Messages.h"
#include "engine/AnalysisUnit.h"
#include "engine/ConverterEngine.h"

namespace cantalo::convert {

namespace {

constexpr double kBlockSeconds =
    static_cast<double>(ConverterEngine::kBlockSize) / ConverterEngine::kBaseRate;
// The print starts once the 11025 Hz unit's window (four blocks) holds only the file.
constexpr long long kWarmUpBlocks = 4;
constexpr long long kFileBlocks = kWarmUpBlocks + AnalysisUnit::kNoiseFrames;

class NoiseListener : public ConverterSink
{
public:
    explicit NoiseListener(MessagePresenter& messages) : messages_(messages) {}

    bool Listen(const std::string& path, FileNoisePrints& prints)
    {
        auto source = std::make_unique<FileSource>(path, FileSource::Pace::Fast);
        source_ = source.get();
        engine_ = CreateConverterEngine(this, std::move(source));
        // The print is taken from the raw spectra: the conversion settings play no part in it.
        const bool started = engine_ && engine_->StartConverting(ConverterSettings{}) == 0;
        while (started && !captured_ &&
               !source_->WaitUntilFinished(std::chrono::milliseconds(20))) {
            if (!engine_->IsConverting() || failed_)
                break;
        }
        if (engine_)
            engine_->StopConverting();
        // The levels are collected with the prints, and stay until the engine goes.
        const double* level11025 = engine_ ? engine_->GetNoiseLevel(0) : nullptr;
        const double* level44100 = engine_ ? engine_->GetNoiseLevel(1) : nullptr;
        if (captured_ && level11025 && level44100) {
            std::copy_n(level11025, prints.level11025.size(), prints.level11025.begin());
            std::copy_n(level44100, prints.level44100.size(), prints.level44100.begin());
        }
        engine_.reset(); // waits for the capture thread
        source_ = nullptr;
        if (!started || failed_)
            return false;
        if (!captured_) {
            char seconds[16];
            std::snprintf(seconds, sizeof seconds, "%.2f", kFileBlocks * kBlockSeconds);
            messages_.ShowText("noise file " + path + " is too short for a noise print: it needs " +
                                   std::to_string(kFileBlocks) + " blocks of " +
                                   std::to_string(ConverterEngine::kBlockSize) + " samples (" +
                                   seconds + " s)",
                               kMessageError);
            return false;
        }
        prints.print11025 = prints_[0];
        prints.print44100 = prints_[1];
        return true;
    }

private:
    void OnNote(const NoteEvent&) override
    {
        // Asked for between blocks on the capture thread, so it takes the same blocks of the
        // file on every run.
        if (++blocks_ == kWarmUpBlocks)
            engine_->CaptureNoisePrint();
    }

    void OnConverterStopped() override {}
    void OnNoisePrintCaptured(const double* print11025, const double* print44100) override
    {
        // A capture cut short by the end of the file comes without prints.
        if (!print11025 || !print44100 || captured_)
            return;
        std::copy_n(print11025, prints_[0].size(), prints_[0].begin());
        std::copy_n(print44100, prints_[1].size(), prints_[1].begin());
        captured_ = true;
    }
    void OnConverterError(int code) override
    {
        // A file that cannot be read is better told by the file source than by the
        // sound-input message the engine has for it.
        if (source_ && !source_->LastError().empty())
            messages_.ShowText(source_->LastError(), kMessageError);
        else
            ShowConverterError(messages_, code);
        failed_ = true;
    }

    MessagePresenter& messages_;
    FileSource* source_ = nullptr; // owned by the engine's capture device
    std::unique_ptr<ConverterEngine> engine_;
    long long blocks_ = 0; // the capture thread's
    NoisePrint prints_[2]{};
    std::atomic<bool> captured_{false};
    std::atomic<bool> failed_{false};
};

} // namespace

bool NoisePrintFromFile(const std::string& path, MessagePresenter& messages,
                        FileNoisePrints& prints)
{
    NoiseListener listener(messages);
    return listener.Listen(path, prints);
}

} // namespace cantalo::convert
