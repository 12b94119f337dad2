/*
 * Finds an input device by name, opens it through RtAudio and lets RtAudio's callback copy the
 * samples into a capture ring. The calls run in order: FindInput settles the device's name,
 * CreateCapture makes the RtAudio object, CreateBuffer opens a stream on that name and Start runs
 * it. Release undoes the last three from whatever stage they reached. The callback and
 * GetCurrentPosition meet in writer_, whose atomics carry the position between threads. Failed
 * steps leave their reason in lastError_.
 */
#include "audio/RtAudioSource.h"

#include <RtAudio.h>

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace cantalo {

namespace {

std::string Lowercase(std::string text)
{
    // tolower is undefined for most negative values, so each byte goes in as unsigned char; a
    // letter outside ASCII could otherwise be negative.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

RtAudio::Api ApiByName(const std::string& name)
{
    if (name == "pulse")
        return RtAudio::LINUX_PULSE;
    if (name == "alsa")
        return RtAudio::LINUX_ALSA;
    // FindInput takes this value as a name it cannot serve.
    return RtAudio::UNSPECIFIED;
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
        // A device that cannot be queried is passed over and does not end the search.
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
        // The default may be a device without inputs, or no valid index when there are no devices;
        // the loop below then takes the first input it finds.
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

} // namespace

RtAudioSource::RtAudioSource(Settings settings) : settings_(std::move(settings)) {}

RtAudioSource::~RtAudioSource()
{
    Release();
}

bool RtAudioSource::FindInput()
{
    deviceName_.clear();
    lastError_.clear();
    const RtAudio::Api api = ApiByName(settings_.api);
    if (api == RtAudio::UNSPECIFIED || !IsCompiled(api)) {
        lastError_ = "RtAudio has no " + settings_.api + " input here";
        return false;
    }
    try {
        RtAudio probe(api);
        probe.showWarnings(false);
        // Only the name is kept for CreateBuffer; probe and its device numbers end with this
        // block.
        if (ChooseDevice(probe, settings_.device, deviceName_) >= 0)
            return true;
    } catch (const RtAudioError&) {
        // An API that cannot even list its devices has no input for us.
    }
    lastError_ = "No " + settings_.api + " input";
    return false;
}

bool RtAudioSource::CreateCapture()
{
    Release();
    try {
        audio_ = std::make_unique<RtAudio>(ApiByName(settings_.api));
        audio_->showWarnings(false);
    } catch (const RtAudioError& error) {
        audio_.reset();
        lastError_ = "Cannot start the " + settings_.api + " audio service: " + error.getMessage();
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
        int device = -1;
        const unsigned count = audio_->getDeviceCount();
        for (unsigned index = 0; index < count && device < 0; ++index) {
            const RtAudio::DeviceInfo info = audio_->getDeviceInfo(index);
            if (info.probed && info.inputChannels > 0 && info.name == deviceName_)
                device = static_cast<int>(index);
        }
        if (device < 0) {
            lastError_ = "The sound input \"" + deviceName_ + "\" has gone";
            return false;
        }

        ring_ = ring;
        // Attached before the stream opens, since the stream is given writer_ to write through;
        // the failures after this point detach it again.
        writer_.Attach(ring);
        RtAudio::StreamParameters input;
        input.deviceId = static_cast<unsigned>(device);
        input.nChannels = capture::kChannels;
        input.firstChannel = 0;
        RtAudio::StreamOptions options;
        options.streamName = settings_.clientName;
        // openStream may change this to a size the device accepts. It is a copy, and the writer
        // takes any count, so the ring's block size stands.
        unsigned bufferFrames = ring.blockFrames;
        audio_->openStream(nullptr, &input, RTAUDIO_SINT16, capture::kSampleRate, &bufferFrames,
                           &RtAudioSource::AudioCallback, &writer_, &options);
        // The service may grant another rate than the one asked for; such a stream is refused, not
        // resampled.
        if (audio_->getStreamSampleRate() != capture::kSampleRate) {
            lastError_ = "The sound input runs at " +
                         std::to_string(audio_->getStreamSampleRate()) + " Hz, not 44100 Hz";
            audio_->closeStream();
            writer_.Detach();
            return false;
        }
    } catch (const RtAudioError& error) {
        writer_.Detach();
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
    // Started after the stream, so that a stream that failed to start is not watched.
    watch_.Start(writer_, ring_);
    return true;
}

bool RtAudioSource::GetCurrentPosition(unsigned& position)
{
    // Only the writer's and the watch's atomics: safe beside Release on the owner's thread.
    position = writer_.Position();
    return !watch_.IsGone();
}

std::string RtAudioSource::LastError() const
{
    // A lost input outranks whatever an earlier step left in lastError_.
    if (watch_.IsGone())
        return InputWatch::GoneText(deviceName_);
    return lastError_;
}

void RtAudioSource::Release()
{
    // The order matters: the watch ends before the stream is stopped on purpose, and the writer is
    // detached last, after which nothing writes to the ring and its memory may go.
    watch_.Stop();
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
    writer_.Detach();
}

int RtAudioSource::AudioCallback(void* /*output*/, void* input, unsigned frames,
                                 double /*streamTime*/, unsigned /*status*/, void* writer)
{
    // Runs on RtAudio's thread. With one channel a frame is one sample, so frames serves as the
    // sample count.
    if (input != nullptr)
        static_cast<RingWriter*>(writer)->Write(static_cast<const short*>(input), frames);
    // Zero tells RtAudio to keep the stream running.
    return 0;
}

} // namespace cantalo
