/*
 * Draws the transposition as a sign and a digit, and turns the wheel and the double-click into
 * requests to the owner of calls_. The handlers leave the picture alone: a new value shows only
 * through ShowOctave.
 */
#include "ui/OctaveWheel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cstdlib>

#include "ui/PanelLayout.h"
#include "ui/Pictures.h"

namespace cantalo::ui {
namespace {

// Frames of the glyph strip: digits 0 to 9, then plus and minus.
constexpr int kGlyphs = layout::kOctaveWheelPicture;
constexpr int kPlus = 10;
constexpr int kMinus = 11;
constexpr int kDigitLeft = 11;

} // namespace

OctaveWheel::OctaveWheel(QWidget* panel, const QPixmap& normalSkin, Calls calls)
    : SkinControl(panel, layout::kOctaveWheel.rect, layout::kOctaveWheel.command, true),
      background_(Cut(normalSkin)), calls_(std::move(calls))
{
    ShowOctave(0);
}

void OctaveWheel::ShowOctave(int octave)
{
    Work() = background_;
    {
        QPainter painter(&Work());
        if (octave != 0)
            painter.drawPixmap(0, 0, PictureFrame(kGlyphs, octave < 0 ? kMinus : kPlus));
        // An octave of -3 draws frame 11 at the left edge and frame 3 at x 11; 0 gets no sign. The
        // modulo keeps the index within the ten digit frames.
        painter.drawPixmap(kDigitLeft, 0, PictureFrame(kGlyphs, std::abs(octave) % 10));
    }
    update();
}

void OctaveWheel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        calls_.reset();
}

void OctaveWheel::wheelEvent(QWheelEvent* event)
{
    event->accept();
    // However many notches one event brings, it asks for a single octave.
    if (const int notches = wheel_.Take(*event); notches != 0)
        calls_.step(notches > 0 ? +1 : -1);
}

} // namespace cantalo::ui
