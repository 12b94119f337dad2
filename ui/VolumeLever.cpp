/*
 * Turns dragging, arrow keys and the wheel into position requests, and draws the arrow where it is
 * told to be. Input never sets position_ itself: it goes out through calls_.request, and the lever
 * moves only when SetPosition is called. calls_.commit follows the release of the left button and
 * each single step.
 */
#include "ui/VolumeLever.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QRegion>
#include <QWheelEvent>

#include "ui/PanelLayout.h"
#include "ui/Pictures.h"

namespace cantalo::ui {
namespace {

constexpr int kLeft = layout::kVolumeLeverTravel.rect.left();
constexpr int kTooltips[] = {32835, 32836, 32837};

} // namespace

VolumeLever::VolumeLever(QWidget* panel, Kind kind, const QPixmap& normalSkin, Calls calls)
    : SkinControl(panel,
                  QRect(QPoint(kLeft, layout::VolumeLeverTop(247)), layout::kVolumeLeverSize),
                  kTooltips[kind], true),
      skin_(normalSkin),
      arrow_(Picture(kind == kOnset ? layout::kOnsetLeverPicture : layout::kVolumeLeverPicture)),
      calls_(std::move(calls))
{
    const auto& outline = layout::kVolumeLeverOutline;
    setMask(QRegion(QPolygon(QList<QPoint>(outline.begin(), outline.end())), Qt::WindingFill));
}

void VolumeLever::SetPosition(int position)
{
    // position_ starts at -1, so the first real position gets past this test and draws the arrow.
    if (position == position_)
        return;
    position_ = position;
    move(kLeft, layout::VolumeLeverTop(position));
    Work() = Cut(skin_);
    {
        QPainter painter(&Work());
        painter.drawPixmap(0, 0, arrow_);
    }
    update();
}

void VolumeLever::Step(int pixels)
{
    raise();
    calls_.request(position_ + pixels);
    calls_.commit();
}

void VolumeLever::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        raise();
        pressY_ = event->position().toPoint().y();
    }
}

// Event positions are relative to the lever: at 250, grabbed at y 4 with the pointer now at y 7,
// it asks for 250 - 4 + 7 = 253. Once the lever has moved there, the pointer is at y 4 again and
// the request stays 253.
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

// Several notches in one event still move the lever by a single pixel.
void VolumeLever::wheelEvent(QWheelEvent* event)
{
    event->accept();
    // Away from the user raises the lever: a louder level.
    if (const int notches = wheel_.Take(*event); notches != 0)
        Step(notches > 0 ? -1 : +1);
}

} // namespace cantalo::ui
