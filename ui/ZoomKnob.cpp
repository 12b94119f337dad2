/*
 * Turns drags and wheel notches into zoom commands, moving along the positions in kZooms. Step
 * only runs the command of the new position through run_; zoom_ and the picture change when
 * SetZoom is called. Since SetZoom accepts only scales listed in kZooms, Step can always find the
 * current position.
 */
#include "ui/ZoomKnob.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <array>

#include "ui/PanelLayout.h"
#include "ui/Pictures.h"

namespace cantalo::ui {
namespace {

constexpr int kDragPixels = 5;
// The knob's positions, anticlockwise to clockwise.
constexpr std::array<int, layout::kZoomKnobPositions> kZooms = {0, 1, 2, 4, 8, 16, 32, 64};

int PositionOf(int zoom)
{
    for (std::size_t i = 0; i < kZooms.size(); ++i)
        if (kZooms[i] == zoom)
            return static_cast<int>(i);
    return -1;
}

int CommandOf(int position)
{
    return layout::kZoomMarks[static_cast<std::size_t>(position)].command;
}

} // namespace

ZoomKnob::ZoomKnob(QWidget* panel, Run run)
    : SkinControl(panel, layout::kZoomKnob.rect, layout::kZoomKnob.command, true),
      run_(std::move(run)), drag_(kDragPixels)
{
    SetZoom(0);
}

void ZoomKnob::SetZoom(int zoom)
{
    const int position = PositionOf(zoom);
    if (position < 0)
        return;
    zoom_ = zoom;
    Show(PictureFrame(layout::kZoomKnobPicture, position));
}

void ZoomKnob::Step(int direction)
{
    // At x4, position 3, a step of +1 runs the command of position 4, x8; a step past either end
    // runs nothing.
    const int position = PositionOf(zoom_) + direction;
    if (position >= 0 && position < static_cast<int>(kZooms.size()))
        run_(CommandOf(position));
}

void ZoomKnob::mousePressEvent(QMouseEvent* event)
{
    drag_.Press(*event);
}

void ZoomKnob::mouseMoveEvent(QMouseEvent* event)
{
    if (const int step = drag_.Move(*event); step != 0)
        Step(step);
}

void ZoomKnob::wheelEvent(QWheelEvent* event)
{
    // The knob turns one position an event, however many notches it completes.
    event->accept();
    if (const int notches = wheel_.Take(*event); notches != 0)
        Step(notches > 0 ? +1 : -1);
}

} // namespace cantalo::ui
