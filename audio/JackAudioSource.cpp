#include "audio/JackAudioSource.h"

#include <jack/jack.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>
#include <utility>
#include <vector>

#include "audio/QuietProbe.h"

namespace cantalo {

namespace {

// Samples converted per step of the process callback, on its stack.
constexpr unsigned kChunk = 256;

std::string Lowercase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string OwnerOf(const char* portName)
{
    const std::string name = portName;
    return name.substr(0, name.find(':'));
}

// The full names of the audio ports with `flags`, in the server's order.
std::vector<std::string> AudioPorts(jack_client_t* client, unsigned long flags)
{
    std::vector<std::string> names;
    if (const char** ports = jack_get_ports(client, nullptr, JACK_DEFAULT_AUDIO_TYPE, flags)) {
        for (const char** port = ports; *port != nullptr; ++port)
            names.emplace_back(*port);
        jack_free(ports);
    }
    return names;
}

// The first output port of the client named `owner`, or empty.
std::string FirstOutputOf(jack_client_t* client, const std::string& owner)
{
    for (const std::string& port : AudioPorts(client, JackPortIsOutput))
        if (OwnerOf(port.c_str()) == owner)
            return port;
    return {};
}

// A value of -1..1 as a 16-bit sample: value * 32768, rounded and held to the 16-bit range, so
// that 16-bit samples played as value / 32768 arrive unchanged.
short ToSample(float value)
{
    const float scaled = value * 32768.0f;
    if (!(scaled > -32768.0f)) // also NaN, which counts as silence
        return std::isnan(scaled) ? 0 : -32768;
    if (scaled >= 32767.0f)
        return 32767;
    return static_cast<short>(std::lrint(scaled));
}

// Clients whose server went away: their callbacks may still come, so what they reach stays.
void SetAside(jack_client_t* client, std::shared_ptr<void> reached)
{
    static std::mutex mutex;
    static auto* kept = new std::vector<std::pair<jack_client_t*, std::shared_ptr<void>>>;
    std::lock_guard lock(mutex);
    kept->emplace_back(client, std::move(reached));
}

} // namespace

JackAudioSource::JackAudioSource(Settings settings) : settings_(std::move(settings)) {}

JackAudioSource::~JackAudioSource()
{
    Release();
}

bool JackAudioSource::FindInput()
{
    deviceName_.clear();
    lastError_.clear();
    jack_status_t status{};
    jack_client_t* probe = nullptr;
    {
        const QuietProbe quiet; // no server is an answer, not an error
        probe =
            jack_client_open((settings_.clientName + " probe").c_str(), JackNoStartServer, &status);
    }
    if (probe == nullptr) {
        lastError_ = "No JACK server answers";
        return false;
    }
    // Each JACK client with audio outputs is an input device, in the order of its ports.
    std::vector<std::string> devices;
    for (const std::string& port : AudioPorts(probe, JackPortIsOutput)) {
        const std::string owner = OwnerOf(port.c_str());
        if (std::find(devices.begin(), devices.end(), owner) == devices.end())
            devices.push_back(owner);
    }
    const std::vector<std::string> physical =
        AudioPorts(probe, JackPortIsOutput | JackPortIsPhysical);
    jack_client_close(probe);

    if (settings_.device.empty()) {
        if (!physical.empty())
            deviceName_ = OwnerOf(physical.front().c_str());
        else if (!devices.empty())
            deviceName_ = devices.front();
    } else {
        const std::string wanted = Lowercase(settings_.device);
        for (const std::string& device : devices) {
            if (Lowercase(device).find(wanted) != std::string::npos) {
                deviceName_ = device;
                break;
            }
        }
    }
    if (deviceName_.empty()) {
        lastError_ = "The JACK server has no audio output to listen to";
        return false;
    }
    return true;
}

bool JackAudioSource::CreateCapture()
{
    Release();
    jack_status_t status{};
    client_ = jack_client_open(settings_.clientName.c_str(), JackNoStartServer, &status);
    if (client_ == nullptr) {
        lastError_ = "Cannot start the jack audio service: the JACK server does not answer";
        return false;
    }
    shared_ = std::make_shared<Shared>();
    shared_->port =
        jack_port_register(client_, "inport 0", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    if (shared_->port == nullptr ||
        jack_set_process_callback(client_, &JackAudioSource::Process, shared_.get()) != 0) {
        lastError_ = "Cannot start the jack audio service: it refused our input port";
        CloseClient();
        return false;
    }
    jack_on_info_shutdown(
        client_,
        [](jack_status_t code, const char* reason, void* shared) {
            OnShutdown(static_cast<int>(code), reason, shared);
        },
        shared_.get());
    return true;
}

bool JackAudioSource::CreateBuffer(const CaptureRing& ring)
{
    if (client_ == nullptr) {
        lastError_ = "The sound input is not open";
        return false;
    }
    // Clients come and go between listing and opening.
    if (FirstOutputOf(client_, deviceName_).empty()) {
        lastError_ = "The sound input \"" + deviceName_ + "\" has gone";
        return false;
    }
    const jack_nframes_t rate = jack_get_sample_rate(client_);
    if (rate != capture::kSampleRate) {
        lastError_ = "The sound input runs at " + std::to_string(rate) + " Hz, not 44100 Hz";
        return false;
    }
    ring_ = ring;
    shared_->writer.Attach(ring);
    return true;
}

bool JackAudioSource::Start()
{
    if (client_ == nullptr) {
        lastError_ = "The sound input is not open";
        return false;
    }
    if (active_)
        return true;
    if (jack_activate(client_) != 0) {
        lastError_ = "Cannot start the sound input: the JACK server refused to run our client";
        return false;
    }
    active_ = true;
    // Only the first channel: the input is mono.
    const std::string from = FirstOutputOf(client_, deviceName_);
    const int connected =
        from.empty() ? -1 : jack_connect(client_, from.c_str(), jack_port_name(shared_->port));
    if (connected != 0 && connected != EEXIST) {
        lastError_ =
            "Cannot start the sound input: cannot connect \"" + deviceName_ + "\" to our input";
        jack_deactivate(client_);
        active_ = false;
        return false;
    }
    watch_.Start(shared_->writer, ring_, &shared_->shutDown);
    return true;
}

bool JackAudioSource::GetCurrentPosition(unsigned& position)
{
    // Only atomics of what Release leaves in place: safe beside it on the owner's thread.
    position = shared_->writer.Position();
    return !watch_.IsGone() && !shared_->shutDown.load(std::memory_order_acquire);
}

std::string JackAudioSource::LastError() const
{
    if (watch_.IsGone() || shared_->shutDown.load(std::memory_order_acquire))
        return InputWatch::GoneText(deviceName_);
    return lastError_;
}

void JackAudioSource::Release()
{
    watch_.Stop();
    CloseClient();
    shared_->writer.Detach();
}

void JackAudioSource::CloseClient()
{
    if (client_ == nullptr)
        return;
    if (watch_.IsGone() || shared_->shutDown.load(std::memory_order_acquire)) {
        shared_->writer.Detach();
        SetAside(client_, shared_);
    } else {
        // The server stops calling us before deactivation returns.
        if (active_)
            jack_deactivate(client_);
        jack_client_close(client_);
    }
    client_ = nullptr;
    active_ = false;
}

int JackAudioSource::Process(unsigned frames, void* shared)
{
    auto& reached = *static_cast<Shared*>(shared);
    const auto* in = static_cast<const float*>(jack_port_get_buffer(reached.port, frames));
    if (in == nullptr)
        return 0;
    short chunk[kChunk];
    for (unsigned done = 0; done < frames;) {
        const unsigned count = std::min(kChunk, frames - done);
        for (unsigned i = 0; i < count; ++i)
            chunk[i] = ToSample(in[done + i]);
        reached.writer.Write(chunk, count);
        done += count;
    }
    return 0;
}

void JackAudioSource::OnShutdown(int /*code*/, const char* /*reason*/, void* shared)
{
    // On one of libjack's threads, in the middle of its farewell: only a flag. The watch wakes
    // the capture thread.
    static_cast<Shared*>(shared)->shutDown.store(true, std::memory_order_release);
}

} // namespace cantalo
