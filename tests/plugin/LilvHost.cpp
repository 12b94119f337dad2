/*
 * Loads a plugin by URI from one bundle and drives it buffer by buffer, gathering the MIDI events
 * it writes. The constructor sorts the ports by class and connects the control ports once, while
 * the audio and MIDI ports are connected again for every buffer. Activate comes before the first
 * Run; each Run then prepares the ports, calls the plugin, collects its events and only afterwards
 * advances the frame count that stamps them.
 */
#include "tests/plugin/LilvHost.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <lv2/atom/atom.h>
#include <lv2/atom/util.h>
#include <lv2/midi/midi.h>

namespace cantalo::test {

LilvHost::LilvHost(const std::string& bundleDir, const std::string& uri, double rate) : rate_(rate)
{
    world_ = lilv_world_new();
    std::string dir = bundleDir;
    // LV2 bundle URIs end in a slash, so one is added if needed; bundleDir must not be empty, as
    // back() reads its last character.
    if (dir.back() != '/')
        dir += '/';
    LilvNode* bundle = lilv_new_file_uri(world_, nullptr, dir.c_str());
    lilv_world_load_bundle(world_, bundle);
    lilv_node_free(bundle);
    LilvNode* pluginUri = lilv_new_uri(world_, uri.c_str());
    const LilvPlugin* plugin =
        lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world_), pluginUri);
    lilv_node_free(pluginUri);
    if (!plugin) {
        error_ = "no plugin " + uri + " in " + bundleDir;
        return;
    }
    // These go through the same table the plugin gets as its map feature, so the IDs it writes can
    // be compared with these in CollectEvents.
    sequenceType_ = Map(this, LV2_ATOM__Sequence);
    chunkType_ = Map(this, LV2_ATOM__Chunk);
    midiEventType_ = Map(this, LV2_MIDI__MidiEvent);

    const std::uint32_t ports = lilv_plugin_get_num_ports(plugin);
    // Sized once for all ports: the plugin keeps pointers to these elements, so the vector must
    // not be resized after the ports are connected.
    controls_.assign(ports, 0.0f);
    std::vector<float> defaults(ports, 0.0f);
    lilv_plugin_get_port_ranges_float(plugin, nullptr, nullptr, defaults.data());
    LilvNode* audioClass = lilv_new_uri(world_, LV2_CORE__AudioPort);
    LilvNode* controlClass = lilv_new_uri(world_, LV2_CORE__ControlPort);
    LilvNode* atomClass = lilv_new_uri(world_, LV2_ATOM__AtomPort);
    for (std::uint32_t i = 0; i < ports; ++i) {
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin, i);
        const std::string symbol = lilv_node_as_string(lilv_port_get_symbol(plugin, port));
        if (lilv_port_is_a(plugin, port, audioClass)) {
            audioIn_.push_back(i);
        } else if (lilv_port_is_a(plugin, port, atomClass)) {
            midiOut_ = i;
        } else if (lilv_port_is_a(plugin, port, controlClass)) {
            // lilv reports NaN for a port without a default; such a control starts at 0.
            controls_[i] = std::isnan(defaults[i]) ? 0.0f : defaults[i];
            controlIndex_[symbol] = i;
        }
    }
    lilv_node_free(audioClass);
    lilv_node_free(controlClass);
    lilv_node_free(atomClass);

    const LV2_Feature* features[] = {&mapFeature_, nullptr};
    instance_ = lilv_plugin_instantiate(plugin, rate, features);
    if (!instance_) {
        error_ = "the plugin did not instantiate at " + std::to_string(rate) + " Hz";
        return;
    }
    midiBuffer_.assign(kMidiCapacity / sizeof(std::uint64_t), 0);
    for (const auto& [symbol, index] : controlIndex_)
        lilv_instance_connect_port(instance_, index, &controls_[index]);
}

LilvHost::~LilvHost()
{
    // The instance goes before the world its plugin belongs to; it is null when construction
    // failed.
    if (instance_)
        lilv_instance_free(instance_);
    lilv_world_free(world_);
}

LV2_URID LilvHost::Map(LV2_URID_Map_Handle handle, const char* uri)
{
    auto& uris = static_cast<LilvHost*>(handle)->uris_;
    const auto found = std::find(uris.begin(), uris.end(), uri);
    // An ID is the index plus one, because 0 means "no URID" in LV2: the first URI mapped gets 1,
    // the second 2.
    if (found != uris.end())
        return static_cast<LV2_URID>(found - uris.begin() + 1);
    uris.emplace_back(uri);
    return static_cast<LV2_URID>(uris.size());
}

void LilvHost::Activate()
{
    frames_ = 0;
    lilv_instance_activate(instance_);
}

void LilvHost::Deactivate()
{
    lilv_instance_deactivate(instance_);
}

void LilvHost::SetControl(const std::string& symbol, float value)
{
    // Writes the float the port is connected to, so the next run sees it; at() throws for an
    // unknown symbol.
    controls_.at(controlIndex_.at(symbol)) = value;
}

float LilvHost::Control(const std::string& symbol) const
{
    return controls_.at(controlIndex_.at(symbol));
}

std::vector<std::string> LilvHost::ControlSymbols() const
{
    std::vector<std::string> symbols;
    for (const auto& entry : controlIndex_)
        symbols.push_back(entry.first);
    return symbols;
}

void LilvHost::PrepareRun(const float* samples)
{
    for (std::uint32_t port : audioIn_)
        lilv_instance_connect_port(instance_, port, const_cast<float*>(samples));
    // The host hands an empty chunk of the buffer's capacity; the plugin writes a sequence.
    auto* atom = reinterpret_cast<LV2_Atom*>(midiBuffer_.data());
    // The size leaves out the atom's own 8-byte header: 65536 - 8 = 65528. It is set before every
    // run because the plugin overwrites the header with its sequence's.
    atom->size = kMidiCapacity - sizeof(LV2_Atom);
    atom->type = chunkType_;
    lilv_instance_connect_port(instance_, midiOut_, midiBuffer_.data());
}

void LilvHost::CollectEvents()
{
    const auto* sequence = reinterpret_cast<const LV2_Atom_Sequence*>(midiBuffer_.data());
    // The type is still the chunk's if the plugin wrote no sequence.
    if (sequence->atom.type != sequenceType_)
        return;
    LV2_ATOM_SEQUENCE_FOREACH(sequence, ev)
    {
        if (ev->body.type != midiEventType_)
            continue;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&ev->body + 1);
        // Event times count from the buffer's start: with 256-frame buffers, frame 10 of the third
        // becomes 512 + 10 = 522. The bytes are copied, as the next run reuses the buffer.
        events_.push_back({frames_ + static_cast<std::uint64_t>(ev->time.frames),
                           std::vector<std::uint8_t>(bytes, bytes + ev->body.size)});
    }
}

void LilvHost::Run(const float* samples, std::uint32_t frames)
{
    PrepareRun(samples);
    lilv_instance_run(instance_, frames);
    CollectEvents();
    frames_ += frames;
}

void LilvHost::RunAll(const std::vector<float>& samples, const std::vector<std::uint32_t>& sizes)
{
    std::size_t at = 0;
    for (std::size_t i = 0; at < samples.size(); ++i) {
        // With 1000 samples and sizes {256, 512} the buffers are 256, 512 and the remaining 232.
        // The sizes need at least one non-zero entry for the loop to advance.
        const auto n = static_cast<std::uint32_t>(
            std::min<std::size_t>(sizes[i % sizes.size()], samples.size() - at));
        Run(samples.data() + at, n);
        at += n;
    }
}

std::vector<HostMidiEvent> LilvHost::TakeEvents()
{
    std::vector<HostMidiEvent> taken;
    taken.swap(events_);
    return taken;
}

} // namespace cantalo::test
