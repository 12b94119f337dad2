#pragma once
// The panel as the user sees it: a fixed 675 x 343 surface painted from the normal skin, with
// the skinned controls on it, over the panel's logic (app/MainPanel), which it shows through
// PanelView. Until a control of its own exists, the skin shows where it stands.

#include <QPixmap>
#include <QWidget>

#include <map>
#include <memory>

#include "app/MainPanel.h"
#include "app/PanelView.h"

namespace cantalo::ui {

class SkinButton;

class MainPanelWidget : public QWidget, public PanelView
{
    Q_OBJECT

public:
    static constexpr int kWidth = 675;
    static constexpr int kHeight = 343;

    MainPanelWidget(MessagePresenter& messages, AppSettings& settings, PanelServices services = {},
                    QWidget* parent = nullptr);
    ~MainPanelWidget() override;

    MainPanel& Panel() { return *panel_; }
    // The button of a command, or null.
    SkinButton* Button(int command) const;
    // Runs a command as its button, menu item or key does.
    void RunCommand(int command);

    // PanelView
    void SetButtonLit(int command, bool lit) override;
    void SetSwitchOn(bool on) override;
    void ClearDisplays() override;
    void ShowReport(const DisplayFrame& frame) override;
    void SetNoisePrintLamp(int state) override;
    void SetInstrumentName(const QString& name) override;
    void SetPresetName(const QString& name) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void LoadSkins();
    void CreateButtons();

    QPixmap normalSkin_;
    QPixmap litSkin_;
    std::map<int, SkinButton*> buttons_;
    std::unique_ptr<MainPanel> panel_;
};

} // namespace cantalo::ui
