#pragma once
// Stand-ins for the panel's surroundings that keep what they are given: a MIDI device that
// records the words sent to it and a view that records what the panel shows. Window thread
// only. Header-only; a test links what the panel needs itself.

#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/ConverterEvents.h"
#include "app/DisplayUpdate.h"
#include "app/PanelView.h"
#include "midi/MidiDevice.h"

namespace cantalo::test {

struct Sent
{
    std::uint8_t status, data1, data2;
};

// A MIDI device that keeps what it is sent (on the window thread only).
class RecordingDevice : public MidiDevice
{
public:
    int DeviceCount() const override { return 2; }
    std::string DeviceName(int id) const override { return "device " + std::to_string(id); }
    int Open(int deviceId) override
    {
        open = true;
        ++opens;
        lastOpened = deviceId;
        return 0;
    }
    void Close() override { open = false; }
    bool IsOpen() const override { return open; }
    void Send(std::uint32_t word) override
    {
        sent.push_back({std::uint8_t(word), std::uint8_t(word >> 8), std::uint8_t(word >> 16)});
    }

    bool open = false;
    int opens = 0;
    int lastOpened = -99;
    std::vector<Sent> sent;
};

// Keeps what the panel shows.
class RecordingView : public PanelView
{
public:
    void SetButtonLit(int command, bool lit) override { lights[command] = lit; }
    void SetSwitchOn(bool on) override { switchOn = on; }
    void ClearDisplays() override { ++clears; }
    void AddScopeColumns(const ScopeColumns& columns) override { scopeColumns += columns.count; }
    int ShowReport(const DisplayUpdate& update) override
    {
        ++shown;
        lastShown = update;
        notesShown.insert(update.note);
        lastShownHasArrays = update.arrays != nullptr && update.arrays->waveform != nullptr &&
                             update.arrays->spectrum != nullptr;
        lastShown.arrays = nullptr; // valid only during the call
        return chosenZoom;
    }
    void SetVolumeLevers(int maxPosition, int onsetPosition, int minPosition) override
    {
        marks = {maxPosition, onsetPosition, minPosition};
    }
    void SetNoteRange(int lowKey, int highKey) override { noteRange = {lowKey, highKey}; }
    void SetOnsetKnob(int sensitivity) override { onsetKnob = sensitivity; }
    void SetInputLevel(int level) override { inputLevel = level; }
    void SetNoisePrintLamp(NoisePrintLamp state) override { lamp = state; }
    void SetInstrumentName(const QString& name) override { instrument = name; }
    void SetPresetName(const QString& name) override { preset = name; }
    void SetZoomKnob(int zoom) override { knob = zoom; }
    void SetOctave(int value) override { octave = value; }
    void SetHalfNoteMode(HalfNoteMode mode) override { halfNote = mode; }
    void SetSyllableStyle(SyllableStyle style) override { syllables = style; }

    std::map<int, bool> lights;
    bool switchOn = false;
    int clears = 0;
    int shown = 0;
    int scopeColumns = 0;
    DisplayUpdate lastShown;
    std::set<int> notesShown;
    bool lastShownHasArrays = false;
    int chosenZoom = 0; // what ShowReport answers
    std::array<int, 3> marks{};
    std::pair<int, int> noteRange{-1, -1};
    int onsetKnob = -1;
    int inputLevel = -1;
    std::optional<NoisePrintLamp> lamp;
    QString instrument;
    QString preset;
    int knob = -1;
    int octave = -99;
    std::optional<HalfNoteMode> halfNote;
    std::optional<SyllableStyle> syllables;
};

} // namespace cantalo::test
