#pragma once
// The panel's pictures loaded from the compiled-in PNG files: whole pictures and single frames
// of strips, by resource number. Pictures are loaded once and kept for the application's life;
// a number without a picture gives a null pixmap. Needs a QGuiApplication.

#include "ui/PictureLayout.h"

#include <QCursor>
#include <QIcon>
#include <QPixmap>

namespace cantalo::ui {

// The whole picture, with black turned into transparency where the table says keyed.
QPixmap Picture(int resource);

// Frame `frame` of a strip (0 for a single picture); null when the number or frame is unknown.
QPixmap PictureFrame(int resource, int frame);

// The pointing hand over the controls and the about picture, its hot spot at the fingertip.
QCursor HandCursor();

// The application icon with a picture for every size it is drawn in.
QIcon AppIcon();

} // namespace cantalo::ui
