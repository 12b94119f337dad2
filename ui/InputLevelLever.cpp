/*
 * Turns mouse and wheel input into level requests. The handlers leave level_ alone: they call
 * request_, and the thumb moves only when SetLevel is called. Requests are not clamped here, so a
 * page down from level 3 asks for -4.
 */
#include "ui/InputLevelLever.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include "ui/PanelLayout.h"
#include "ui/Pictures.h"

namespace cantalo::ui {
namespace {

constexpr int kPage = 7;
constexpr QRect kThumbAtZero = layout::kInputThumbAtZero;
constexpr int kCentreAtZero = kThumbAtZero.top() + kThumbAtZero.height() / 2;

} // namespace

InputLevelLever::InputLevelLever(QWidget* panel, Request request)
    : SkinControl(panel, layout::kInputLever.rect, layout::kInputLever.command, true),
      request_(std::move(request))
{
    SetLevel(0);
}

QRect InputLevelLever::Thumb() const
{
    return kThumbAtZero.translated(0, -level_);
}

int InputLevelLever::ThumbCentre() const
{
    return kCentreAtZero - level_;
}

void InputLevelLever::SetLevel(int level)
{
    level_ = level;
    Show(PictureFrame(layout::kInputLeverPicture, level));
}

void InputLevelLever::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    if (Thumb().contains(at)) {
        dragging_ = true;
        // Keeps the grabbed spot under the pointer: for a press 2 pixels below the centre this is
        // -2, and moving up 5 pixels then asks for 5 levels more.
        grab_ = ThumbCentre() - at.y();
    } else if (at.y() > ThumbCentre()) {
        request_(level_ - kPage);
    } else if (at.y() < ThumbCentre()) {
        request_(level_ + kPage);
    }
}

void InputLevelLever::mouseMoveEvent(QMouseEvent* event)
{
    // Counted from the fixed zero position and not from level_, so a request that was not followed
    // leaves no error in the later ones.
    if (dragging_)
        request_(kCentreAtZero - grab_ - event->position().toPoint().y());
}

void InputLevelLever::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        dragging_ = false;
}

void InputLevelLever::wheelEvent(QWheelEvent* event)
{
    event->accept();
    const int notches = wheel_.Take(*event);
    if (notches != 0)
        request_(level_ + (notches >= 2 ? kPage : notches <= -2 ? -kPage : notches));
}

} // namespace cantalo::ui
