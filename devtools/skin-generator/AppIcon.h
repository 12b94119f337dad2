#pragma once
// The application icon, drawn at a pixel size or written as SVG. Drawing never fails.

#include <QImage>
#include <QString>

namespace cantalo::skin {

// The icon as a square picture of size pixels, transparent around the tile.
QImage DrawAppIcon(int size);

// The icon as a 256 by 256 SVG document.
QString AppIconSvg();

} // namespace cantalo::skin
