#pragma once
// The MIDI device of the plugin: each channel message MidiOutput sends becomes a MIDI event in
// the host's atom sequence, at the frame set before it. A full sequence drops what no longer
// fits (Dropped() counts it); nothing here allocates or fails otherwise.

#include <cstdint>

#include <lv2/atom/forge.h>
#include <lv2/urid/urid.h>

#include "midi/MidiDevice.h"

namespace cantalo {

class AtomMidiDevice final : public MidiDevice
{
public:
    explicit AtomMidiDevice(const LV2_URID_Map* map);

    // Starts a sequence in the port's buffer for one run; its capacity is the atom's size as
    // the host set it. Events before the next Begin go into it.
    void Begin(LV2_Atom_Sequence* port);
    // Events from here on are timed at `frame` of the run; times never go back within a run.
    void SetFrame(std::uint32_t frame) { frame_ = frame > frame_ ? frame : frame_; }
    std::uint32_t Dropped() const { return dropped_; }

    // MidiDevice: one device, always open.
    int DeviceCount() const override { return 0; }
    std::string DeviceName(int) const override { return {}; }
    int Open(int) override { return 0; }
    void Close() override {}
    bool IsOpen() const override { return true; }
    void Send(std::uint32_t message) override;

private:
    LV2_Atom_Forge forge_{};
    LV2_URID midiEvent_ = 0;
    LV2_Atom_Forge_Frame sequence_{};
    bool open_ = false; // a sequence is being written
    std::uint32_t frame_ = 0;
    std::uint32_t dropped_ = 0;
};

} // namespace cantalo
