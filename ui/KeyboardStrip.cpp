#include "ui/KeyboardStrip.h"

#include <QPainter>

#include "ui/NoteFacts.h"
#include "ui/Pictures.h"

namespace cantalo::ui {
namespace {

constexpr int kStrip = 315;
constexpr int kLitRows = 22;
constexpr int kBlackKeyOffset = -4; // a black key straddles the white keys' edge
// Lit keys by shape: black; black key on the right; on both sides; on the left; the top C.
constexpr int kLitKeys[] = {317, 321, 325, 329, 455};

} // namespace

KeyboardStrip::KeyboardStrip(QWidget* panel) : SkinControl(panel, QRect(90, 310, 467, 25), 0, false)
{
    Clear();
}

KeyboardStrip::Key KeyboardStrip::KeyOf(int note)
{
    if (note < notes::kLowestKey || note > notes::kHighestKey)
        return {};
    const int shape = notes::KeyShape(note);
    const int x = kKeyWidth * notes::WhiteKeysBelow(note);
    return {shape == 0 ? x + kBlackKeyOffset : x, kLitKeys[shape]};
}

void KeyboardStrip::SetNote(int note)
{
    const Key key = KeyOf(note);
    if (drawn_ && key == lit_)
        return;
    lit_ = key;
    drawn_ = true;
    Work() = Picture(kStrip);
    if (key.resource != 0) {
        // The picture's own columns only: a black key is narrower than its cell.
        const QPixmap picture = Picture(key.resource);
        QPainter painter(&Work());
        painter.drawPixmap(key.x, 0, picture, 0, 0, picture.width(), kLitRows);
    }
    update();
}

void KeyboardStrip::Clear()
{
    SetNote(0);
}

} // namespace cantalo::ui
