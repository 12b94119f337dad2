/*
 * Builds the panel's controls and passes calls both ways between them and the MainPanel logic.
 * User input leaves through the callbacks given to the controls, either as a command through
 * RunCommand or as a direct call on the panel's PanelControls. What is to be shown comes back
 * through the PanelView setters, which use the control pointers without a null test, so the
 * controls must exist before Start runs. The two skins are shared: painting uses the normal one,
 * and the buttons take both.
 */
#include "ui/MainPanelWidget.h"

#include <QPainter>

#include "app/Commands.h"
#include "app/DisplayUpdate.h"
#include "ui/DigitReadout.h"
#include "ui/EffectMeter.h"
#include "ui/FrequencyReadout.h"
#include "ui/InputLevelLever.h"
#include "ui/KeyboardStrip.h"
#include "ui/LedIndicator.h"
#include "ui/LevelMeter.h"
#include "ui/MixerSelectWindow.h"
#include "ui/NoisePrintLed.h"
#include "ui/NoteNameDisplay.h"
#include "ui/NoteRangeBar.h"
#include "ui/NoteRangeLever.h"
#include "ui/OctaveDigit.h"
#include "ui/OctaveWheel.h"
#include "ui/OnsetKnob.h"
#include "ui/OttavaMark.h"
#include "ui/PanelLayout.h"
#include "ui/Pictures.h"
#include "ui/PowerSwitch.h"
#include "ui/ScopeDisplay.h"
#include "ui/SkinButton.h"
#include "ui/StaffNote.h"
#include "ui/TextWindow.h"
#include "ui/VolumeLever.h"
#include "ui/ZoomKnob.h"

namespace cantalo::ui {
namespace {

// The effect meters' markers: pitch bend and brightness red, volume blue.
const QColor kRedMarker(196, 0, 38);
const QColor kBlueMarker(89, 132, 189);

} // namespace

MainPanelWidget::MainPanelWidget(MessagePresenter& messages, AppSettings& settings,
                                 PanelServices services, QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(layout::kWidth, layout::kHeight);
    // Qt no longer erases the background before painting, so paintEvent has to cover the whole
    // surface itself; the skin it draws from the top left corner must be as large as the panel.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // The logic first (its defaults and the converter), then the skins and the controls, then
    // the start-up that shows the settings on them.
    if (!services.chooseMixer)
        services.chooseMixer = [this](const std::vector<MixerBackend::Card>& cards) {
            // The names keep the order of the cards, so the index answered counts in the card list
            // too: with three cards and the second name chosen, the answer is 1.
            QStringList names;
            for (const MixerBackend::Card& card : cards)
                names << QString::fromStdString(card.name);
            return SelectMixerDevice(names, this);
        };
    // The logic receives this widget as its PanelView while the control pointers are still null,
    // so it must show nothing before Start. The services are moved away here, which is why the
    // mixer chooser has to be filled in above.
    panel_ = std::make_unique<MainPanel>(*this, messages, settings, std::move(services));
    LoadSkins();
    CreateControls();
    CreateButtons();
    CreateTextWindows();
    panel_->Start();
}

MainPanelWidget::~MainPanelWidget()
{
    // The panel stores its settings and stops the converter while the controls still exist.
    panel_->Shutdown();
    // The logic goes first: the controls are child widgets, which the QWidget destructor deletes
    // only after this body has ended.
    panel_.reset();
}

void MainPanelWidget::LoadSkins()
{
    normalSkin_ = Picture(kNormalSkin);
    litSkin_ = Picture(kLitSkin);
}

void MainPanelWidget::CreateControls()
{
    // In this order: a control made later lies over one made earlier where they meet.
    Controls& c = controls_;
    // The callbacks below capture this reference and so refer to the PanelControls object itself,
    // not to a local; they stay valid as long as panel_ lives.
    PanelControls& panel = panel_->Controls();
    const QPixmap& skin = normalSkin_;
    c.scope = new ScopeDisplay(this, skin);
    c.keyboard = new KeyboardStrip(this);
    c.noteRange = new NoteRangeBar(this, skin);
    c.levelMeter = new LevelMeter(this);
    c.bendMeter = new EffectMeter(this, layout::kBendMeter.rect, kRedMarker, skin);
    c.volumeMeter = new EffectMeter(this, layout::kVolumeMeter.rect, kBlueMarker, skin);
    c.brightnessMeter = new EffectMeter(this, layout::kBrightnessMeter.rect, kRedMarker, skin);
    c.ottava = new OttavaMark(this, skin);
    c.staffNote = new StaffNote(this, skin);
    c.noteFrequency = new FrequencyReadout(this, skin);
    c.noteName = new NoteNameDisplay(this, skin);
    c.octaveDigit = new OctaveDigit(this, skin);
    c.noisePrintLamp = new NoisePrintLed(this, skin, litSkin_);
    c.frequency = new DigitReadout(this, layout::kFrequencyReadout.rect, skin);
    c.level = new DigitReadout(this, layout::kLevelReadout.rect, skin);
    // The four lamps differ only in their place. This helper is used only within this function, so
    // capturing the local skin reference is enough.
    const auto lamp = [this, &skin](const layout::Control& place) {
        return new LedIndicator(this, place.rect, skin, litSkin_);
    };
    c.bendLamp = lamp(layout::kBendLamp);
    c.volumeLamp = lamp(layout::kVolumeLamp);
    c.brightnessLamp = lamp(layout::kBrightnessLamp);
    c.onsetLamp = lamp(layout::kOnsetLamp);
    c.zoomKnob = new ZoomKnob(this, [this](int command) { RunCommand(command); });
    c.onsetKnob = new OnsetKnob(this, [&panel](int step) { panel.MoveOnsetSensitivity(step); });
    c.inputLevel = new InputLevelLever(this, [&panel](int level) { panel.SetInputLevel(level); });
    // A turn of the wheel runs a command, as a menu or key would: step 1 gives kOctaveUp, step -1
    // gives kOctaveDown. The second callback bypasses the commands and sets octave 0 directly.
    c.octaveWheel = new OctaveWheel(
        this, skin,
        {[this](int step) { RunCommand(step > 0 ? commands::kOctaveUp : commands::kOctaveDown); },
         [&panel] { panel.SetOctave(0); }});
    c.powerSwitch = new PowerSwitch(this, skin, litSkin_, [this](bool on) {
        RunCommand(on ? commands::kTurnOn : commands::kTurnOff);
    });
    // The range levers have two callbacks: one moves the low or high note by a step, the other
    // applies the range. Both levers share the second, since ApplyNoteRange takes no argument and
    // serves either end.
    const auto applyRange = [&panel] { panel.ApplyNoteRange(); };
    c.lowNoteLever =
        new NoteRangeLever(this, NoteRangeLever::kLowest, skin,
                           {[&panel](int step) { panel.MoveLowNote(step); }, applyRange});
    c.highNoteLever =
        new NoteRangeLever(this, NoteRangeLever::kHighest, skin,
                           {[&panel](int step) { panel.MoveHighNote(step); }, applyRange});
    // The three volume levers follow the same pattern, but report a position y instead of a step;
    // the panel turns nothing over to the levels until ApplyLevels is called through this
    // callback.
    const auto applyLevels = [&panel] { panel.ApplyLevels(); };
    c.maxLever = new VolumeLever(this, VolumeLever::kMaximum, skin,
                                 {[&panel](int y) { panel.SetMaxLevelPosition(y); }, applyLevels});
    c.onsetLever =
        new VolumeLever(this, VolumeLever::kOnset, skin,
                        {[&panel](int y) { panel.SetOnsetLevelPosition(y); }, applyLevels});
    c.minLever = new VolumeLever(this, VolumeLever::kMinimum, skin,
                                 {[&panel](int y) { panel.SetMinLevelPosition(y); }, applyLevels});
}

void MainPanelWidget::CreateButtons()
{
    const auto fire = [this](int command) { RunCommand(command); };
    // The table decides the class of a button by its kind. A command should occur once in it,
    // because buttons_ is keyed by command and a second entry would replace the first, which
    // SetButtonLit could then no longer reach.
    for (const layout::Control* b : layout::kButtons) {
        SkinButton* button = b->kind == layout::Kind::PushButton
                                 ? new SkinPushButton(this, b->rect, b->command, fire)
                                 : new SkinButton(this, b->rect, b->command, fire);
        button->TakeSkins(normalSkin_, litSkin_);
        buttons_[b->command] = button;
    }
}

void MainPanelWidget::CreateAgain()
{
    LoadSkins();
    // The buttons alone show pictures of the language's skins; the other controls keep theirs.
    for (const auto& [command, button] : buttons_)
        button->TakeSkins(normalSkin_, litSkin_);
    // The search covers nested children too, so a control needs no entry in controls_ or buttons_
    // to have its tooltip translated.
    for (SkinControl* control : findChildren<SkinControl*>())
        control->TranslateToolTip();
    // The name is asked for again from the panel's logic instead of repeating the old text, which
    // may be in the previous language.
    panel_->Controls().ShowInstrumentName();
    update();
}

void MainPanelWidget::CreateTextWindows()
{
    // The click handlers only emit signals with the position; opening a menu is left to whoever is
    // connected. Both windows must exist before SetInstrumentName or SetPresetName is called.
    instrumentWindow_ =
        new TextWindow(this, layout::kInstrumentName.rect,
                       [this](const QPoint& at) { emit InstrumentMenuRequested(at); });
    presetWindow_ = new TextWindow(this, layout::kPresetName.rect,
                                   [this](const QPoint& at) { emit PresetMenuRequested(at); });
    instrumentWindow_->TakeSkin(normalSkin_);
    presetWindow_->TakeSkin(normalSkin_);
}

SkinButton* MainPanelWidget::Button(int command) const
{
    // A lookup with find leaves the map unchanged, where the index operator would insert a null
    // button for an unknown command.
    const auto found = buttons_.find(command);
    return found != buttons_.end() ? found->second : nullptr;
}

void MainPanelWidget::RunCommand(int command)
{
    panel_->RunCommand(command);
}

void MainPanelWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, normalSkin_);
}

void MainPanelWidget::SetButtonLit(int command, bool lit)
{
    // A command without a button is skipped, so callers may report the state of commands that
    // exist only as menu items or keys.
    if (SkinButton* button = Button(command))
        button->SetLit(lit);
}

void MainPanelWidget::SetSwitchOn(bool on)
{
    controls_.powerSwitch->SetState(on);
    // Its two labels light with it.
    SetButtonLit(commands::kTurnOn, on);
    // The labels are opposites: switched on, kTurnOn is lit and kTurnOff dark; switched off, the
    // reverse.
    SetButtonLit(commands::kTurnOff, !on);
}

void MainPanelWidget::ClearDisplays()
{
    // The const reference protects the pointers, not the controls they point to, so these can
    // still be changed. The note range bar, the noise print lamp, the knobs and the levers are not
    // cleared and keep what they show.
    const Controls& d = controls_;
    d.scope->Clear();
    d.keyboard->Clear();
    d.frequency->Clear();
    d.level->Clear();
    d.levelMeter->Clear();
    d.ottava->Clear();
    d.staffNote->Clear();
    d.noteFrequency->Clear();
    d.noteName->Clear();
    d.octaveDigit->Clear();
    d.bendMeter->Clear();
    d.volumeMeter->Clear();
    d.brightnessMeter->Clear();
    d.bendLamp->Clear();
    d.volumeLamp->Clear();
    d.brightnessLamp->Clear();
    // Also the NOTE ON lamp: a stopped converter hears no attack.
    d.onsetLamp->Clear();
}

void MainPanelWidget::AddScopeColumns(const ScopeColumns& columns)
{
    controls_.scope->AddColumns(columns);
}

// Spreads one report over the displays. The same note goes to the scope, the keyboard and the five
// note displays, and the same level to the readout and the meter, so they agree within a report.
// The result is the zoom that the scope answers from Draw, which need not be assumed equal to the
// setting passed in.
int MainPanelWidget::ShowReport(const DisplayUpdate& update)
{
    const Controls& d = controls_;
    const int zoom = d.scope->Draw(static_cast<int>(update.displayMode), update.arrays, update.note,
                                   update.zoomSetting);
    d.frequency->ShowFrequency(update.frequency);
    d.level->ShowLevel(update.level);
    d.levelMeter->SetLevel(update.level);
    d.keyboard->SetNote(update.note);
    d.ottava->SetNote(update.note);
    d.staffNote->SetNote(update.note);
    d.noteFrequency->SetNote(update.note);
    d.noteName->SetNote(update.note);
    d.octaveDigit->SetNote(update.note);
    d.bendMeter->SetValue(update.bendMsb);
    d.volumeMeter->SetValue(update.volume);
    d.brightnessMeter->SetValue(update.brightness);
    d.bendLamp->SetState(update.bendLamp);
    d.volumeLamp->SetState(update.volumeLamp);
    d.brightnessLamp->SetState(update.brightnessLamp);
    d.onsetLamp->SetState(update.onsetLamp);
    return zoom;
}

// The level meter's marks get the same three positions as the levers, so both must be set
// together. The order is maximum, onset, minimum; as the three are plain ints, a swap would
// compile unnoticed.
void MainPanelWidget::SetVolumeLevers(int maxPosition, int onsetPosition, int minPosition)
{
    const Controls& c = controls_;
    c.maxLever->SetPosition(maxPosition);
    c.onsetLever->SetPosition(onsetPosition);
    c.minLever->SetPosition(minPosition);
    c.levelMeter->SetMarks(maxPosition, onsetPosition, minPosition);
}

// The levers and the bar between them take the same key numbers, so the bar always matches the
// ends set here.
void MainPanelWidget::SetNoteRange(int lowKey, int highKey)
{
    const Controls& c = controls_;
    c.lowNoteLever->SetIndex(lowKey);
    c.highNoteLever->SetIndex(highKey);
    c.noteRange->SetRange(lowKey, highKey);
}

void MainPanelWidget::SetOnsetKnob(int sensitivity)
{
    controls_.onsetKnob->SetFrame(sensitivity);
}

void MainPanelWidget::SetInputLevel(int level)
{
    controls_.inputLevel->SetLevel(level);
}

void MainPanelWidget::SetNoisePrintLamp(NoisePrintLamp state)
{
    controls_.noisePrintLamp->SetState(state);
}

void MainPanelWidget::SetInstrumentName(const QString& name)
{
    instrumentWindow_->SetText(name);
}

void MainPanelWidget::SetPresetName(const QString& name)
{
    presetWindow_->SetText(name);
}

void MainPanelWidget::SetZoomKnob(int zoom)
{
    controls_.zoomKnob->SetZoom(zoom);
}

void MainPanelWidget::SetOctave(int octave)
{
    controls_.octaveWheel->ShowOctave(octave);
}

// Note name and staff note must change together, or the two would show the same half note
// differently. The enum goes over as its number, so its order has to match what both displays
// expect.
void MainPanelWidget::SetHalfNoteMode(HalfNoteMode mode)
{
    controls_.noteName->SetHalfNoteMode(static_cast<int>(mode));
    controls_.staffNote->SetHalfNoteMode(static_cast<int>(mode));
}

void MainPanelWidget::SetSyllableStyle(SyllableStyle style)
{
    // The display's glyph tables are in the styles' order.
    controls_.noteName->SetStyle(static_cast<int>(style));
}

} // namespace cantalo::ui
