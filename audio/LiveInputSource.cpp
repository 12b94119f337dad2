/*
 * Looks for a sound input in a fixed order of APIs, then passes each capture step on to the source
 * that found one. FindInput has to come first: until it succeeds there is no source, and the later
 * steps answer false. A failed search leaves its reason in lastError_, while the failures of later
 * steps are asked of the chosen source.
 */
#include "audio/LiveInputSource.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "audio/JackAudioSource.h"
#include "audio/RtAudioSource.h"

namespace cantalo {

namespace {

// The order in which an unset API is looked for.
constexpr const char* kApis[] = {"jack", "pulse", "alsa"};

std::string Lowercase(std::string text)
{
    // tolower needs a value in the range of unsigned char, so the lambda's parameter converts a
    // negative char before the call.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

LiveInputSource::Settings LiveInputSource::SettingsFromEnvironment()
{
    Settings settings;
    if (const char* api = std::getenv("ORC_AUDIO_API"))
        settings.api = Lowercase(api);
    if (const char* device = std::getenv("ORC_AUDIO_DEVICE"))
        settings.device = device;
    return settings;
}

LiveInputSource::LiveInputSource() : LiveInputSource(SettingsFromEnvironment()) {}

LiveInputSource::LiveInputSource(Settings settings) : settings_(std::move(settings)) {}

LiveInputSource::~LiveInputSource()
{
    Release();
}

bool LiveInputSource::FindInput()
{
    // The old source is released and then destroyed before the search, so no other thread may be
    // asking its position while this runs.
    Release();
    chosen_.reset();
    apiName_.clear();
    deviceName_.clear();
    lastError_.clear();
    // Checked before a source is made. The comparison is exact: "JACK" from the environment
    // arrives here as "jack", but settings given to the constructor must already be in lower case.
    if (!settings_.api.empty() &&
        std::find_if(std::begin(kApis), std::end(kApis),
                     [&](const char* api) { return settings_.api == api; }) == std::end(kApis)) {
        lastError_ = "Unknown audio API \"" + settings_.api + "\" (use jack, pulse or alsa)";
        return false;
    }

    std::string tried;
    for (const char* api : kApis) {
        if (!settings_.api.empty() && settings_.api != api)
            continue;
        tried += tried.empty() ? api : std::string(", ") + api;
        std::unique_ptr<CaptureSource> source;
        std::string deviceName;
        if (std::string(api) == "jack") {
            auto jack = std::make_unique<JackAudioSource>(
                JackAudioSource::Settings{settings_.device, settings_.clientName});
            if (jack->FindInput())
                deviceName = jack->DeviceName();
            source = std::move(jack);
        } else {
            auto other = std::make_unique<RtAudioSource>(
                RtAudioSource::Settings{api, settings_.device, settings_.clientName});
            if (other->FindInput())
                deviceName = other->DeviceName();
            source = std::move(other);
        }
        // An empty name stands for a failed search; the source is then destroyed at the end of
        // this pass and the next API is tried.
        if (!deviceName.empty()) {
            chosen_ = std::move(source);
            apiName_ = api;
            deviceName_ = deviceName;
            return true;
        }
    }
    lastError_ = settings_.device.empty() ? "No sound input device found (tried " + tried + ")"
                                          : "No sound input device named like \"" +
                                                settings_.device + "\" (tried " + tried + ")";
    return false;
}

bool LiveInputSource::CreateCapture()
{
    return chosen_ && chosen_->CreateCapture();
}

bool LiveInputSource::CreateBuffer(const CaptureRing& ring)
{
    return chosen_ && chosen_->CreateBuffer(ring);
}

bool LiveInputSource::Start()
{
    return chosen_ && chosen_->Start();
}

bool LiveInputSource::GetCurrentPosition(unsigned& position)
{
    position = 0;
    return chosen_ && chosen_->GetCurrentPosition(position);
}

void LiveInputSource::Release()
{
    if (chosen_)
        chosen_->Release();
}

std::string LiveInputSource::LastError() const
{
    // The search's own error comes first. FindInput clears it at its start, so after a successful
    // search the source answers.
    if (!lastError_.empty() || !chosen_)
        return lastError_.empty() ? "The sound input is not open" : lastError_;
    return chosen_->LastError();
}

} // namespace cantalo
