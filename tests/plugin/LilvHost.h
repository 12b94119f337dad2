#pragma once
// A minimal LV2 host for the plugin's tests and benchmark: loads one bundle with lilv, maps
// URIs, gives every port a buffer (controls at their defaults) and runs the plugin on buffers
// of samples, collecting the MIDI events it writes with their frame in the stream. When the
// bundle or plugin cannot be loaded, Ok() is false and Error() says why.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <lilv/lilv.h>
#include <lv2/urid/urid.h>

namespace cantalo::test {

struct HostMidiEvent
{
    std::uint64_t frame = 0; // frames since activation
    std::vector<std::uint8_t> bytes;
};

class LilvHost
{
public:
    LilvHost(const std::string& bundleDir, const std::string& uri, double rate);
    ~LilvHost();
    LilvHost(const LilvHost&) = delete;
    LilvHost& operator=(const LilvHost&) = delete;

    bool Ok() const { return instance_ != nullptr; }
    const std::string& Error() const { return error_; }

    void Activate();
    void Deactivate();
    // Runs the plugin on `frames` samples; the MIDI events it wrote are appended to Events().
    void Run(const float* samples, std::uint32_t frames);
    // Runs over all of `samples` in buffers whose sizes cycle through `sizes`.
    void RunAll(const std::vector<float>& samples, const std::vector<std::uint32_t>& sizes);

    void SetControl(const std::string& symbol, float value);
    float Control(const std::string& symbol) const;
    std::vector<std::string> ControlSymbols() const;

    const std::vector<HostMidiEvent>& Events() const { return events_; }
    std::vector<HostMidiEvent> TakeEvents();
    std::uint64_t Frames() const { return frames_; }
    double Rate() const { return rate_; }

    // The plugin's run callback and handle, for timing it alone.
    LilvInstance* Instance() { return instance_; }
    // Connects an audio buffer of up to kMaxFrames and the MIDI buffer; the control ports stay.
    void PrepareRun(const float* samples);
    void CollectEvents();

    static constexpr std::uint32_t kMaxFrames = 8192;
    static constexpr std::uint32_t kMidiCapacity = 1 << 16;

private:
    static LV2_URID Map(LV2_URID_Map_Handle handle, const char* uri);

    std::string error_;
    double rate_;
    LilvWorld* world_ = nullptr;
    LilvInstance* instance_ = nullptr;
    std::vector<std::string> uris_;
    LV2_URID_Map map_{this, &LilvHost::Map};
    LV2_Feature mapFeature_{LV2_URID__map, &map_};
    std::map<std::string, std::uint32_t> controlIndex_;
    std::vector<float> controls_; // by port index; audio and MIDI ports unused
    std::vector<std::uint32_t> audioIn_;
    std::uint32_t midiOut_ = 0;
    std::vector<std::uint64_t> midiBuffer_; // 8-byte aligned for the atom sequence
    LV2_URID sequenceType_ = 0;
    LV2_URID chunkType_ = 0;
    LV2_URID midiEventType_ = 0;
    std::vector<HostMidiEvent> events_;
    std::uint64_t frames_ = 0;
};

} // namespace cantalo::test
