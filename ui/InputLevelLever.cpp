#include "ui/InputLevelLever.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include "app/Commands.h"
#include "ui/Pictures.h"

namespace cantalo::ui {
namespace {

constexpr int kFrames = 713;
constexpr int kPage = 7;
constexpr int kThumbBottomAtZero = 76; // the thumb is 10 rows high and moves a row a level

} // namespace

InputLevelLever::InputLevelLever(QWidget* panel, Request request)
    : SkinControl(panel, QRect(623, 226, 20, 79), commands::kInputLevelLever, true),
      request_(std::move(request))
{
    SetLevel(0);
}

QRect InputLevelLever::Thumb() const
{
    return QRect(QPoint(2, kThumbBottomAtZero - 10 - level_),
                 QPoint(18, kThumbBottomAtZero - 1 - level_));
}

int InputLevelLever::ThumbCentre() const
{
    return kThumbBottomAtZero - 5 - level_;
}

void InputLevelLever::SetLevel(int level)
{
    level_ = level;
    Show(PictureFrame(kFrames, level));
}

void InputLevelLever::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    if (Thumb().contains(at)) {
        dragging_ = true;
        grab_ = ThumbCentre() - at.y();
    } else if (at.y() > ThumbCentre()) {
        request_(level_ - kPage);
    } else if (at.y() < ThumbCentre()) {
        request_(level_ + kPage);
    }
}

void InputLevelLever::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_)
        request_(kThumbBottomAtZero - 5 - grab_ - event->position().toPoint().y());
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
