#include "ui/MainPanelWidget.h"

#include <QPainter>

#include "app/DisplayUpdate.h"
#include "ui/DigitReadout.h"
#include "ui/FrequencyReadout.h"
#include "ui/KeyboardStrip.h"
#include "ui/LevelMeter.h"
#include "ui/NoteNameDisplay.h"
#include "ui/NoteRangeBar.h"
#include "ui/OctaveDigit.h"
#include "ui/OttavaMark.h"
#include "ui/PanelButtons.h"
#include "ui/Pictures.h"
#include "ui/ScopeDisplay.h"
#include "ui/SkinButton.h"
#include "ui/StaffNote.h"
#include "ui/TextWindow.h"

namespace cantalo::ui {

MainPanelWidget::MainPanelWidget(MessagePresenter& messages, AppSettings& settings,
                                 PanelServices services, QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(kWidth, kHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // The logic first (its defaults and the converter), then the skins and the controls, then
    // the start-up that shows the settings on them.
    panel_ = std::make_unique<MainPanel>(*this, messages, settings, std::move(services));
    LoadSkins();
    CreateDisplays();
    CreateButtons();
    CreateTextWindows();
    panel_->Start();
}

MainPanelWidget::~MainPanelWidget()
{
    // The panel stores its settings and stops the converter while the controls still exist.
    panel_->Shutdown();
    panel_.reset();
}

void MainPanelWidget::LoadSkins()
{
    normalSkin_ = Picture(kNormalSkin);
    litSkin_ = Picture(kLitSkin);
}

void MainPanelWidget::CreateDisplays()
{
    // In this order: a control made later lies over one made earlier where they meet.
    Displays& d = displays_;
    d.scope = new ScopeDisplay(this, normalSkin_);
    d.keyboard = new KeyboardStrip(this);
    d.noteRange = new NoteRangeBar(this, normalSkin_);
    d.levelMeter = new LevelMeter(this);
    d.ottava = new OttavaMark(this, normalSkin_);
    d.staffNote = new StaffNote(this, normalSkin_);
    d.noteFrequency = new FrequencyReadout(this, normalSkin_);
    d.noteName = new NoteNameDisplay(this, normalSkin_);
    d.octaveDigit = new OctaveDigit(this, normalSkin_);
    d.frequency = new DigitReadout(this, QRect(250, 210, 78, 10), normalSkin_);
    d.level = new DigitReadout(this, QRect(500, 210, 70, 10), normalSkin_);
}

void MainPanelWidget::CreateButtons()
{
    for (const PanelButton& b : kPanelButtons) {
        const QRect rect(QPoint(b.left, b.top), QPoint(b.right - 1, b.bottom - 1));
        const auto fire = [this](int command) { RunCommand(command); };
        SkinButton* button = b.push ? new SkinPushButton(this, rect, b.command, fire)
                                    : new SkinButton(this, rect, b.command, fire);
        button->TakeSkins(normalSkin_, litSkin_);
        buttons_[b.command] = button;
    }
}

void MainPanelWidget::CreateTextWindows()
{
    // As for the buttons, the right and bottom edges lie outside the window.
    instrumentWindow_ =
        new TextWindow(this, QRect(QPoint(355, 33), QPoint(472, 44)),
                       [this](const QPoint& at) { emit InstrumentMenuRequested(at); });
    presetWindow_ = new TextWindow(this, QRect(QPoint(595, 43), QPoint(658, 55)),
                                   [this](const QPoint& at) { emit PresetMenuRequested(at); });
    instrumentWindow_->TakeSkin(normalSkin_);
    presetWindow_->TakeSkin(normalSkin_);
}

SkinButton* MainPanelWidget::Button(int command) const
{
    const auto found = buttons_.find(command);
    return found != buttons_.end() ? found->second : nullptr;
}

void MainPanelWidget::RunCommand(int command)
{
    if (runner_)
        runner_(command);
    else
        panel_->RunCommand(command);
}

void MainPanelWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, normalSkin_);
}

void MainPanelWidget::SetButtonLit(int command, bool lit)
{
    if (SkinButton* button = Button(command))
        button->SetLit(lit);
}

void MainPanelWidget::SetSwitchOn(bool on)
{
    // Until the switch has a control of its own, its two labels show the position.
    SetButtonLit(commands::kTurnOn, on);
    SetButtonLit(commands::kTurnOff, !on);
}

void MainPanelWidget::ClearDisplays()
{
    const Displays& d = displays_;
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
}

void MainPanelWidget::AddScopeColumns(const ScopeColumns& columns)
{
    displays_.scope->AddColumns(columns);
}

int MainPanelWidget::ShowReport(const DisplayUpdate& update)
{
    const Displays& d = displays_;
    const int zoom =
        d.scope->Draw(update.displayMode, update.arrays, update.note, update.zoomSetting);
    d.frequency->ShowFrequency(update.frequency);
    d.level->ShowLevel(update.level);
    d.levelMeter->SetLevel(update.level);
    d.keyboard->SetNote(update.note);
    d.ottava->SetNote(update.note);
    d.staffNote->SetNote(update.note);
    d.noteFrequency->SetNote(update.note);
    d.noteName->SetNote(update.note);
    d.octaveDigit->SetNote(update.note);
    // The effect meters and the lamps show the rest once they exist.
    return zoom;
}

void MainPanelWidget::SetVolumeMarks(int maxPosition, int onsetPosition, int minPosition)
{
    displays_.levelMeter->SetMarks(maxPosition, onsetPosition, minPosition);
}

void MainPanelWidget::SetNoteRange(int lowKey, int highKey)
{
    displays_.noteRange->SetRange(lowKey, highKey);
}

void MainPanelWidget::SetNoisePrintLamp(int) {}

void MainPanelWidget::SetInstrumentName(const QString& name)
{
    instrumentWindow_->SetText(name);
}

void MainPanelWidget::SetPresetName(const QString& name)
{
    presetWindow_->SetText(name);
}

// The knobs and the wheel show these once they exist.
void MainPanelWidget::SetZoomKnob(int) {}

void MainPanelWidget::SetOctave(int) {}

void MainPanelWidget::SetHalfNoteMode(int mode)
{
    displays_.noteName->SetHalfNoteMode(mode);
    displays_.staffNote->SetHalfNoteMode(mode);
}

void MainPanelWidget::SetSyllableStyle(int style)
{
    displays_.noteName->SetStyle(style);
}

} // namespace cantalo::ui
