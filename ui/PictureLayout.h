#pragma once
// The panel's pictures by resource number: the file each one is drawn in, its size and how its
// frames are laid out. Controls cut their frames and glyphs by these numbers; the skin
// generator draws every file at exactly these sizes.

#include <span>

namespace cantalo::ui {

struct PictureLayout
{
    int resource;
    const char* file; // name inside the picture folder, compiled in under ":/pictures/"
    int width;
    int height;
    int frames;     // frames side by side from x 0, each frameWidth wide and the full height
    int frameWidth; // the whole width for a single picture; columns past the last frame unused
    bool keyed;     // black (0, 0, 0) is transparent: the control draws it over the skin
};

// The resource numbers of the two panel skins.
constexpr int kNormalSkin = 715;
constexpr int kLitSkin = 714;

// The hand cursor's picture and the pixel of it that points: the tip of the index finger.
constexpr int kHandCursor = 414;
constexpr int kHandCursorHotX = 13;
constexpr int kHandCursorHotY = 1;

// The application icon, drawn at each size a desktop asks for; scalable/apps/orcantalo.svg in
// the same folder holds it as a drawing. Files are named from the resource folder and compiled
// in under ":/pictures/".
struct AppIconFile
{
    int size; // width and height in pixels
    const char* file;
};
constexpr const char* kAppIconSvg = "icons/hicolor/scalable/apps/orcantalo.svg";

// Every picture, grouped by the control that shows it.
std::span<const PictureLayout> PictureLayouts();

// The picture of a resource number, or null for a number that has none.
const PictureLayout* FindPictureLayout(int resource);

// The application icon's pictures, smallest first.
std::span<const AppIconFile> AppIconFiles();

} // namespace cantalo::ui
