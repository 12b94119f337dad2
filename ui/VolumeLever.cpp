#include "ui/VolumeLever.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QRegion>
#include <QWheelEvent>

#include "ui/Pictures.h"

namespace cantalo::ui {
namespace {

constexpr int kLeft = 586;
constexpr int kWidth = 9;
constexpr int kHeight = 15;
constexpr int kCentre = 7; // the arrow's tip row
constexpr int kArrow = 671;
constexpr int kOnsetArrow = 4061;
constexpr int kTooltips[] = {32835, 32836, 32837};

} // namespace

VolumeLever::VolumeLever(QWidget* panel, Kind kind, const QPixmap& normalSkin, Calls calls)
    : SkinControl(panel, QRect(kLeft, 247 - kCentre, kWidth, kHeight), kTooltips[kind], true),
      skin_(normalSkin), arrow_(Picture(kind == kOnset ? kOnsetArrow : kArrow)),
      calls_(std::move(calls))
{
    // The arrow's outline, tip at the left.
    const QPolygon outline({{0, 7}, {7, 0}, {9, 0}, {9, 15}, {7, 14}});
    setMask(QRegion(outline, Qt::WindingFill));
}

void VolumeLever::SetPosition(int position)
{
    if (position == position_)
        return;
    position_ = position;
    move(kLeft, position - kCentre);
    Work() = Cut(skin_);
    {
        QPainter painter(&Work());
        painter.drawPixmap(0, 0, arrow_);
    }
    update();
}

void VolumeLever::Step(int pixels)
{
    calls_.request(position_ + pixels);
    calls_.commit();
}

void VolumeLever::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressY_ = event->position().toPoint().y();
}

void VolumeLever::mouseMoveEvent(QMouseEvent* event)
{
    // The point grabbed stays under the pointer.
    if (event->buttons() & Qt::LeftButton)
        calls_.request(position_ - pressY_ + event->position().toPoint().y());
}

void VolumeLever::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        calls_.commit();
}

void VolumeLever::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Up)
        Step(-1);
    else if (event->key() == Qt::Key_Down)
        Step(+1);
    else
        SkinControl::keyPressEvent(event);
}

void VolumeLever::wheelEvent(QWheelEvent* event)
{
    event->accept();
    // Away from the user raises the lever: a louder level.
    if (const int notches = wheel_.Take(*event); notches != 0)
        Step(notches > 0 ? -1 : +1);
}

} // namespace cantalo::ui
