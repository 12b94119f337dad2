#pragma once
// A button of the panel: the lit and the unlit picture of its rectangle, cut from the two
// skins, and a command. SkinButton runs its command when pressed (a double-click's second click
// does nothing); its lit state is set by the panel. SkinPushButton lights while held and runs
// its command on release, so both clicks of a double-click run it.

#include <functional>

#include "ui/SkinControl.h"

namespace cantalo::ui {

class SkinButton : public SkinControl
{
    Q_OBJECT

public:
    using Fire = std::function<void(int command)>;

    SkinButton(QWidget* panel, const QRect& rect, int command, Fire fire);

    // Cuts the two pictures from the skins again and shows the current state with them.
    void TakeSkins(const QPixmap& normalSkin, const QPixmap& litSkin);
    void SetLit(bool lit);
    bool Lit() const { return lit_; }
    int Command() const { return command_; }

protected:
    virtual void OnPress();
    virtual void OnRelease();
    virtual void OnDoubleClick();
    void FireCommand();

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int command_;
    Fire fire_;
    QPixmap unlit_;
    QPixmap litPicture_;
    bool lit_ = false;
};

class SkinPushButton : public SkinButton
{
    Q_OBJECT

public:
    using SkinButton::SkinButton;

protected:
    void OnPress() override;
    void OnRelease() override;
    void OnDoubleClick() override;
};

} // namespace cantalo::ui
