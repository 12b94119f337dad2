#include "audio/RtAudioSource.h"

#include <RtAudio.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <system_error>
#include <utility>
#include <vector>

namespace cantalo {

namespace {

struct NamedApi
{
    RtAudio::Api api;
    const char* name;
};

// The order in which an unset API is looked for.
constexpr NamedApi kApis[] = {
    {RtAudio::UNIX_JACK, "jack"},
    {RtAudio::LINUX_PULSE, "pulse"},
    {RtAudio::LINUX_ALSA, "alsa"},
};

std::string Lowercase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool IsCompiled(RtAudio::Api api)
{
    std::vector<RtAudio::Api> compiled;
    RtAudio::getCompiledApi(compiled);
    return std::find(compiled.begin(), compiled.end(), api) != compiled.end();
}

// The index of the input device to use, or -1. With a name part: the first input device whose
// name contains it (ignoring case); otherwise the API's default input, or else its first input.
int ChooseDevice(RtAudio& audio, const std::string& namePart, std::string& chosenName)
{
    const unsigned count = audio.getDeviceCount();
    const std::string wanted = Lowercase(namePart);
    auto inputInfo = [&audio](unsigned index, RtAudio::DeviceInfo& info) {
        try {
            info = audio.getDeviceInfo(index);
        } catch (const RtAudioError&) {
            return false;
        }
        return info.probed && info.inputChannels > 0;
    };
    RtAudio::DeviceInfo info;
    if (wanted.empty()) {
        const unsigned preferred = audio.getDefaultInputDevice();
        if (preferred < count && inputInfo(preferred, info)) {
            chosenName = info.name;
            return static_cast<int>(preferred);
        }
    }
    for (unsigned index = 0; index < count; ++index) {
        if (inputInfo(index, info) &&
            (wanted.empty() || Lowercase(info.name).find(wanted) != std::string::npos)) {
            chosenName = info.name;
            return static_cast<int>(index);
        }
    }
    return -1;
}

RtAudio::Api ApiByName(const std::string& name)
{
    for (const NamedApi& entry : kApis)
        if (name == entry.name)
            return entry.api;
    return RtAudio::UNSPECIFIED;
}

} // namespace

RtAudioSource::Settings RtAudioSource::SettingsFromEnvironment()
{
    Settings settings;
    if (const char* api = std::getenv("ORC_AUDIO_API"))
        settings.api = Lowercase(api);
    if (const char* device = std::getenv("ORC_AUDIO_DEVICE"))
        settings.device = device;
    return settings;
}

RtAudioSource::RtAudioSource() : RtAudioSource(SettingsFromEnvironment()) {}

RtAudioSource::RtAudioSource(Settings settings) : settings_(std::move(settings)) {}

RtAudioSource::~RtAudioSource()
{
    Release();
}

bool RtAudioSource::FindInput()
{
    apiName_.clear();
    deviceName_.clear();
    lastError_.clear();

    std::vector<NamedApi> candidates;
    if (settings_.api.empty()) {
        candidates.assign(std::begin(kApis), std::end(kApis));
    } else {
        const auto* entry =
            std::find_if(std::begin(kApis), std::end(kApis),
                         [&](const NamedApi& e) { return settings_.api == e.name; });
        if (entry == std::end(kApis)) {
            lastError_ = "Unknown audio API \"" + settings_.api + "\" (use jack, pulse or alsa)";
            return false;
        }
        candidates.push_back(*entry);
    }

    std::string tried;
    for (const NamedApi& candidate : candidates) {
        tried += tried.empty() ? candidate.name : std::string(", ") + candidate.name;
        if (!IsCompiled(candidate.api))
            continue;
        try {
            RtAudio probe(candidate.api);
            probe.showWarnings(false);
            std::string name;
            if (ChooseDevice(probe, settings_.device, name) >= 0) {
                apiName_ = candidate.name;
                deviceName_ = name;
                return true;
            }
        } catch (const RtAudioError&) {
            // An API that cannot even list its devices has no input for us.
        }
    }
    lastError_ = settings_.device.empty() ? "No sound input device found (tried " + tried + ")"
                                          : "No sound input device named like \"" +
                                                settings_.device + "\" (tried " + tried + ")";
    return false;
}

bool RtAudioSource::CreateCapture()
{
    Release();
    try {
        audio_ = std::make_unique<RtAudio>(ApiByName(apiName_));
        audio_->showWarnings(false);
    } catch (const RtAudioError& error) {
        audio_.reset();
        lastError_ = "Cannot start the " + apiName_ + " audio service: " + error.getMessage();
        return false;
    }
    return true;
}

bool RtAudioSource::CreateBuffer(const CaptureRing& ring)
{
    if (!audio_) {
        lastError_ = "The sound input is not open";
        return false;
    }
    try {
        // Device numbers can change between listing and opening; the name stays.
        std::string name;
        const std::string wanted = deviceName_;
        int device = -1;
        const unsigned count = audio_->getDeviceCount();
        for (unsigned index = 0; index < count && device < 0; ++index) {
            const RtAudio::DeviceInfo info = audio_->getDeviceInfo(index);
            if (info.probed && info.inputChannels > 0 && info.name == wanted)
                device = static_cast<int>(index);
        }
        if (device < 0) {
            lastError_ = "The sound input \"" + deviceName_ + "\" has gone";
            return false;
        }

        if (writerSetAside_) {
            writer_ = std::make_shared<RingWriter>();
            writerSetAside_ = false;
        }
        ring_ = ring;
        writer_->Attach(ring);
        RtAudio::StreamParameters input;
        input.deviceId = static_cast<unsigned>(device);
        input.nChannels = capture::kChannels;
        input.firstChannel = 0;
        RtAudio::StreamOptions options;
        options.streamName = settings_.clientName;
        unsigned bufferFrames = ring.blockFrames;
        audio_->openStream(nullptr, &input, RTAUDIO_SINT16, capture::kSampleRate, &bufferFrames,
                           &RtAudioSource::AudioCallback, writer_.get(), &options);
        if (audio_->getStreamSampleRate() != capture::kSampleRate) {
            lastError_ = "The sound input runs at " +
                         std::to_string(audio_->getStreamSampleRate()) + " Hz, not 44100 Hz";
            audio_->closeStream();
            writer_->Detach();
            return false;
        }
    } catch (const RtAudioError& error) {
        writer_->Detach();
        lastError_ = "Cannot open the sound input \"" + deviceName_ + "\": " + error.getMessage();
        return false;
    }
    return true;
}

bool RtAudioSource::Start()
{
    if (!audio_ || !audio_->isStreamOpen()) {
        lastError_ = "The sound input is not open";
        return false;
    }
    if (audio_->isStreamRunning())
        return true;
    try {
        audio_->startStream();
    } catch (const RtAudioError& error) {
        lastError_ = "Cannot start the sound input: " + error.getMessage();
        return false;
    }
    if (!watch_.joinable()) {
        gone_.store(false, std::memory_order_release);
        watching_ = true;
        try {
            watch_ = std::thread(&RtAudioSource::Watch, this);
        } catch (const std::system_error&) {
            watching_ = false; // the input works; only its loss would go unnoticed
        }
    }
    return true;
}

void RtAudioSource::Watch()
{
    using Clock = std::chrono::steady_clock;
    constexpr auto kLook = std::chrono::milliseconds(100);
    std::uint64_t frames = writer_->FramesWritten();
    auto lastSound = Clock::now();
    std::unique_lock lock(watchMutex_);
    while (watching_) {
        watchWake_.wait_for(lock, kLook, [this] { return !watching_; });
        const std::uint64_t now = writer_->FramesWritten();
        if (now != frames) {
            frames = now;
            lastSound = Clock::now();
            continue;
        }
        const auto limit = frames == 0 ? kFirstSoundLimit : kSilentLimit;
        if (watching_ && Clock::now() - lastSound > limit) {
            // The capture thread wakes, finds the position unreadable and reports it.
            gone_.store(true, std::memory_order_release);
            ring_.SignalBlock();
            return;
        }
    }
}

void RtAudioSource::StopWatching()
{
    {
        std::lock_guard lock(watchMutex_);
        watching_ = false;
    }
    watchWake_.notify_all();
    if (watch_.joinable())
        watch_.join();
}

bool RtAudioSource::GetCurrentPosition(unsigned& position)
{
    // Only the writer's atomics: safe beside Release on the owner's thread.
    position = writer_->Position();
    return !gone_.load(std::memory_order_acquire);
}

std::string RtAudioSource::LastError() const
{
    if (gone_.load(std::memory_order_acquire))
        return "The sound input \"" + deviceName_ +
               "\" has stopped delivering sound: its device "
               "or sound server has gone";
    return lastError_;
}

bool RtAudioSource::WaitForOwnClose()
{
    if (apiName_ != "jack")
        return true;
    const auto deadline = std::chrono::steady_clock::now() + kOwnCloseLimit;
    while (audio_->isStreamOpen()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void RtAudioSource::Release()
{
    StopWatching();
    if (audio_ && gone_.load(std::memory_order_acquire) && !WaitForOwnClose()) {
        // Kept, reachable, for the life of the program: when the server goes on or goes away,
        // RtAudio's own shutdown closes the stream, and its callback finds the writer detached.
        static std::mutex setAsideMutex;
        static auto* setAside =
            new std::vector<std::pair<std::unique_ptr<RtAudio>, std::shared_ptr<RingWriter>>>;
        writer_->Detach();
        writerSetAside_ = true;
        std::lock_guard lock(setAsideMutex);
        setAside->emplace_back(std::move(audio_), writer_);
        return;
    }
    if (audio_) {
        try {
            if (audio_->isStreamRunning())
                audio_->abortStream();
            if (audio_->isStreamOpen())
                audio_->closeStream();
        } catch (const RtAudioError&) {
            // Closing what is left is all that remains to do.
        }
        audio_.reset();
    }
    writer_->Detach();
}

int RtAudioSource::AudioCallback(void* /*output*/, void* input, unsigned frames,
                                 double /*streamTime*/, unsigned /*status*/, void* writer)
{
    if (input != nullptr)
        static_cast<RingWriter*>(writer)->Write(static_cast<const short*>(input), frames);
    return 0;
}

} // namespace cantalo
