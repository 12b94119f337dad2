#pragma once
// What the panel's logic shows on the panel: the window's side of MainPanel. The widgets
// implement it; tests record it. Every call comes on the window thread.

#include <QString>

#include "app/Preset.h"

namespace cantalo {

struct DisplayUpdate;
struct ScopeColumns;

// The noise print lamp: off, capturing a print, a print captured.
enum class NoisePrintLamp
{
    kOff,
    kCapturing,
    kCaptured,
};

class PanelView
{
public:
    // Lights or darkens the button of a command.
    virtual void SetButtonLit(int command, bool lit) = 0;
    // The converter switch's position.
    virtual void SetSwitchOn(bool on) = 0;
    // Every display returns to its empty state.
    virtual void ClearDisplays() = 0;
    // The input's envelope grows by the columns of one report (every report of a run, in
    // order, also those the displays skip).
    virtual void AddScopeColumns(const ScopeColumns& columns) = 0;
    // The displays show the newest report. Returns the scale the scope chose in automatic zoom,
    // 0 when it chose none.
    virtual int ShowReport(const DisplayUpdate& update) = 0;
    // The volume levers and the level meter's marks: the panel's y positions of the maximum,
    // onset and minimum levers.
    virtual void SetVolumeLevers(int maxPosition, int onsetPosition, int minPosition) = 0;
    // The note levers and the note range bar: the white keys (0 the lowest A, 51 the top C) of
    // the range's ends.
    virtual void SetNoteRange(int lowKey, int highKey) = 0;
    // The onset knob (0 .. 26) and the input level lever (0 .. 63).
    virtual void SetOnsetKnob(int sensitivity) = 0;
    virtual void SetInputLevel(int level) = 0;
    virtual void SetNoisePrintLamp(NoisePrintLamp state) = 0;
    // The text windows: the instrument's name and the current preset's name.
    virtual void SetInstrumentName(const QString& name) = 0;
    virtual void SetPresetName(const QString& name) = 0;
    // The zoom knob (0 automatic, else the scale), the octave wheel (-5 .. 5), and what the note
    // displays take: how half notes are written and the syllable style.
    virtual void SetZoomKnob(int zoom) = 0;
    virtual void SetOctave(int octave) = 0;
    virtual void SetHalfNoteMode(HalfNoteMode mode) = 0;
    virtual void SetSyllableStyle(SyllableStyle style) = 0;

protected:
    ~PanelView() = default;
};

} // namespace cantalo
