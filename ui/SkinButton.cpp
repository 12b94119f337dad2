/*
 * Turns left-button mouse events into OnPress, OnRelease and OnDoubleClick, which SkinPushButton
 * overrides. Qt reports a double-click as press, release, double-click, release, so the second
 * click never reaches OnPress by itself. TakeSkins has to run before there are pictures to show.
 */
#include "ui/SkinButton.h"

#include <QMouseEvent>

namespace cantalo::ui {

SkinButton::SkinButton(QWidget* panel, const QRect& rect, int command, Fire fire)
    : SkinControl(panel, rect, command, true), command_(command), fire_(std::move(fire))
{}

void SkinButton::TakeSkins(const QPixmap& normalSkin, const QPixmap& litSkin)
{
    unlit_ = Cut(normalSkin);
    litPicture_ = Cut(litSkin);
    // Shows the new picture at once, with the state unchanged.
    SetLit(lit_);
}

void SkinButton::SetLit(bool lit)
{
    lit_ = lit;
    Show(lit ? litPicture_ : unlit_);
}

void SkinButton::FireCommand()
{
    if (fire_)
        fire_(command_);
}

void SkinButton::OnPress()
{
    FireCommand();
}

void SkinButton::OnRelease() {}

void SkinButton::OnDoubleClick() {}

void SkinButton::mousePressEvent(QMouseEvent* event)
{
    // Qt grabs the mouse for the pressed widget until the release.
    if (event->button() == Qt::LeftButton)
        OnPress();
}

void SkinButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnRelease();
}

void SkinButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnDoubleClick();
}

void SkinPushButton::OnPress()
{
    SetLit(true);
}

void SkinPushButton::OnRelease()
{
    // Goes dark before the command runs, so a lit state set by the command stays.
    SetLit(false);
    FireCommand();
}

void SkinPushButton::OnDoubleClick()
{
    OnPress();
}

} // namespace cantalo::ui
