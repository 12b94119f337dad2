#include "ui/MainPanelWidget.h"

#include <QPainter>

#include "ui/PanelButtons.h"
#include "ui/Pictures.h"
#include "ui/SkinButton.h"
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
    instrumentWindow_ = new TextWindow(this, QRect(QPoint(355, 33), QPoint(472, 44)),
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

void MainPanelWidget::ClearDisplays() {}

void MainPanelWidget::ShowReport(const DisplayFrame&) {}

void MainPanelWidget::SetNoisePrintLamp(int) {}

void MainPanelWidget::SetInstrumentName(const QString& name)
{
    instrumentWindow_->SetText(name);
}

void MainPanelWidget::SetPresetName(const QString& name)
{
    presetWindow_->SetText(name);
}

// The knobs, the wheel and the note display show these once they exist.
void MainPanelWidget::SetZoomKnob(int) {}

void MainPanelWidget::SetOctave(int) {}

void MainPanelWidget::SetHalfNoteMode(int) {}

void MainPanelWidget::SetSyllableStyle(int) {}

} // namespace cantalo::ui
