#include "ui/MainPanelWidget.h"

#include <QPainter>

#include "ui/PanelButtons.h"
#include "ui/Pictures.h"
#include "ui/SkinButton.h"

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

SkinButton* MainPanelWidget::Button(int command) const
{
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

void MainPanelWidget::SetInstrumentName(const QString&) {}

void MainPanelWidget::SetPresetName(const QString&) {}

} // namespace cantalo::ui
