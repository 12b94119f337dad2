#pragma once
// The panel as the user sees it: a fixed 675 x 343 surface painted from the normal skin, with
// the skinned controls on it where the panel's table (ui/PanelLayout.h) places them, over the
// panel's logic (app/MainPanel), which it shows through PanelView. Until a control of its own
// exists, the skin shows where it stands.

#include <QPixmap>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>

#include "app/MainPanel.h"
#include "app/PanelView.h"

namespace cantalo::ui {

class DigitReadout;
class EffectMeter;
class FrequencyReadout;
class InputLevelLever;
class KeyboardStrip;
class LedIndicator;
class LevelMeter;
class NoisePrintLed;
class NoteNameDisplay;
class NoteRangeBar;
class NoteRangeLever;
class OctaveDigit;
class OctaveWheel;
class OnsetKnob;
class OttavaMark;
class PowerSwitch;
class ScopeDisplay;
class SkinButton;
class StaffNote;
class TextWindow;
class VolumeLever;
class ZoomKnob;

class MainPanelWidget : public QWidget, public PanelView
{
    Q_OBJECT

public:
    MainPanelWidget(MessagePresenter& messages, AppSettings& settings, PanelServices services = {},
                    QWidget* parent = nullptr);
    ~MainPanelWidget() override;

    MainPanel& Panel() { return *panel_; }
    // The button of a command, or null.
    SkinButton* Button(int command) const;
    // Runs a command as its button, menu item or key does (app/CommandTable.h).
    void RunCommand(int command);
    // After a change of the interface language: the skins loaded again and the buttons' pictures
    // cut from them again, every control's tooltip in the new language, the instrument's name
    // shown again, the panel repainted.
    void CreateAgain();

    // PanelView
    void SetButtonLit(int command, bool lit) override;
    void SetSwitchOn(bool on) override;
    void ClearDisplays() override;
    void AddScopeColumns(const ScopeColumns& columns) override;
    int ShowReport(const DisplayUpdate& update) override;
    void SetVolumeLevers(int maxPosition, int onsetPosition, int minPosition) override;
    void SetNoteRange(int lowKey, int highKey) override;
    void SetOnsetKnob(int sensitivity) override;
    void SetInputLevel(int level) override;
    void SetNoisePrintLamp(NoisePrintLamp state) override;
    void SetInstrumentName(const QString& name) override;
    void SetPresetName(const QString& name) override;
    void SetZoomKnob(int zoom) override;
    void SetOctave(int octave) override;
    void SetHalfNoteMode(HalfNoteMode mode) override;
    void SetSyllableStyle(SyllableStyle style) override;

    TextWindow& InstrumentWindow() const { return *instrumentWindow_; }
    TextWindow& PresetWindow() const { return *presetWindow_; }

    // The panel's skinned controls but the buttons and the text windows.
    struct Controls
    {
        ScopeDisplay* scope = nullptr;
        KeyboardStrip* keyboard = nullptr;
        NoteRangeBar* noteRange = nullptr;
        LevelMeter* levelMeter = nullptr;
        OttavaMark* ottava = nullptr;
        StaffNote* staffNote = nullptr;
        FrequencyReadout* noteFrequency = nullptr;
        NoteNameDisplay* noteName = nullptr;
        OctaveDigit* octaveDigit = nullptr;
        DigitReadout* frequency = nullptr;
        DigitReadout* level = nullptr;
        EffectMeter* bendMeter = nullptr;
        EffectMeter* volumeMeter = nullptr;
        EffectMeter* brightnessMeter = nullptr;
        NoisePrintLed* noisePrintLamp = nullptr;
        LedIndicator* bendLamp = nullptr;
        LedIndicator* volumeLamp = nullptr;
        LedIndicator* brightnessLamp = nullptr;
        LedIndicator* onsetLamp = nullptr;
        ZoomKnob* zoomKnob = nullptr;
        OnsetKnob* onsetKnob = nullptr;
        InputLevelLever* inputLevel = nullptr;
        OctaveWheel* octaveWheel = nullptr;
        PowerSwitch* powerSwitch = nullptr;
        NoteRangeLever* lowNoteLever = nullptr;
        NoteRangeLever* highNoteLever = nullptr;
        VolumeLever* maxLever = nullptr;
        VolumeLever* onsetLever = nullptr;
        VolumeLever* minLever = nullptr;
    };
    const Controls& Shown() const { return controls_; }

signals:
    // A click on a text window: its menu opens at `position` (global coordinates).
    void InstrumentMenuRequested(const QPoint& position);
    void PresetMenuRequested(const QPoint& position);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void LoadSkins();
    void CreateControls();
    void CreateButtons();
    void CreateTextWindows();

    QPixmap normalSkin_;
    QPixmap litSkin_;
    Controls controls_;
    std::map<int, SkinButton*> buttons_;
    TextWindow* instrumentWindow_ = nullptr;
    TextWindow* presetWindow_ = nullptr;
    std::unique_ptr<MainPanel> panel_;
};

} // namespace cantalo::ui
