#pragma once
// The panel's pictures loaded from the compiled-in PNG files: whole pictures and single frames
// of strips, by resource number. Pictures are loaded once and kept for the application's life;
// a number without a picture gives a null pixmap. Needs a QGuiApplication.

#include "ui/PictureSpec.h"

#include <QPixmap>

namespace cantalo::ui {

// The whole picture, with black turned into transparency where the table says keyed.
QPixmap Picture(int resource);

// Frame `frame` of a strip (0 for a single picture); null when the number or frame is unknown.
QPixmap PictureFrame(int resource, int frame);

} // namespace cantalo::ui
