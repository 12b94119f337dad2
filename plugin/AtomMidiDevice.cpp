/*
 * Packs channel messages into MIDI events written straight into the host's sequence buffer. Each
 * run starts with Begin, after which Send appends events at the frame last set, or counts them as
 * dropped.
 */
#include "plugin/AtomMidiDevice.h"

#include <lv2/midi/midi.h>

namespace cantalo {

AtomMidiDevice::AtomMidiDevice(const LV2_URID_Map* map)
{
    lv2_atom_forge_init(&forge_, const_cast<LV2_URID_Map*>(map));
    midiEvent_ = map->map(map->handle, LV2_MIDI__MidiEvent);
}

void AtomMidiDevice::Begin(LV2_Atom_Sequence* port)
{
    frame_ = 0;
    open_ = false;
    if (port == nullptr)
        return;
    // Read before the sequence head is written, since that overwrites the atom's size.
    const std::uint32_t capacity = port->atom.size;
    lv2_atom_forge_set_buffer(&forge_, reinterpret_cast<std::uint8_t*>(port), capacity);
    open_ = lv2_atom_forge_sequence_head(&forge_, &sequence_, 0) != 0;
}

void AtomMidiDevice::Send(std::uint32_t message)
{
    const std::uint8_t bytes[3] = {static_cast<std::uint8_t>(message),
                                   static_cast<std::uint8_t>(message >> 8),
                                   static_cast<std::uint8_t>(message >> 16)};
    // Program change and channel pressure carry one data byte.
    const std::uint8_t kind = bytes[0] & 0xF0;
    const std::uint32_t size =
        kind == LV2_MIDI_MSG_PGM_CHANGE || kind == LV2_MIDI_MSG_CHANNEL_PRESSURE ? 2 : 3;
    // A half-written event would corrupt the sequence, so room for all of it is checked first.
    const std::uint32_t needed = lv2_atom_pad_size(sizeof(LV2_Atom_Event) + size);
    // An event's header is 16 bytes, so 2 or 3 data bytes both pad to 24.
    if (!open_ || forge_.size - forge_.offset < needed) {
        ++dropped_;
        return;
    }
    // The forge needs this order: time stamp, atom header, then the body, which it pads to 8
    // bytes.
    lv2_atom_forge_frame_time(&forge_, frame_);
    lv2_atom_forge_atom(&forge_, size, midiEvent_);
    lv2_atom_forge_write(&forge_, bytes, size);
}

} // namespace cantalo
