/*
 * Reduces drags and wheel turns to signed steps and hands them to turn_. The knob keeps no
 * position of its own; its picture changes only when SetFrame is called.
 */
#include "ui/OnsetKnob.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>

#include "ui/PanelLayout.h"
#include "ui/Pictures.h"

namespace cantalo::ui {
namespace {

constexpr int kDragPixels = 3; // a step every 3 pixels
constexpr int kMostStepsPerTurn = 2;

} // namespace

OnsetKnob::OnsetKnob(QWidget* panel, Turn turn)
    : SkinControl(panel, layout::kOnsetKnob.rect, layout::kOnsetKnob.command, true),
      turn_(std::move(turn)), drag_(kDragPixels)
{}

void OnsetKnob::SetFrame(int sensitivity)
{
    // The position is used as the frame index unchanged, so it has to lie within 0 to 26.
    Show(PictureFrame(layout::kOnsetKnobPicture, sensitivity));
}

void OnsetKnob::mousePressEvent(QMouseEvent* event)
{
    drag_.Press(*event);
}

void OnsetKnob::mouseMoveEvent(QMouseEvent* event)
{
    if (const int step = drag_.Move(*event); step != 0)
        turn_(step);
}

void OnsetKnob::wheelEvent(QWheelEvent* event)
{
    event->accept();
    // Five notches in one event turn the knob two steps, and minus one turns it one step back.
    if (const int notches = wheel_.Take(*event); notches != 0)
        turn_(std::clamp(notches, -kMostStepsPerTurn, kMostStepsPerTurn));
}

} // namespace cantalo::ui
