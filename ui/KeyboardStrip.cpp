#include "ui/KeyboardStrip.h"

#include <QPainter>

#include "ui/NoteFacts.h"
#include "ui/PanelLayout.h"
#include "ui/Pictures.h"

namespace cantalo::ui {
namespace {

// Lit keys by shape: black; black key on the right; on both sides; on the left; the top C.
constexpr int kLitKeys[] = {layout::kLitBlackKeyPicture, layout::kLitKeyBlackRightPicture,
                            layout::kLitKeyBlackBothPicture, layout::kLitKeyBlackLeftPicture,
                            layout::kLitTopCPicture};

} // namespace

KeyboardStrip::KeyboardStrip(QWidget* panel) : SkinControl(panel, layout::kKeyboard.rect, 0, false)
{
    Clear();
}

KeyboardStrip::Key KeyboardStrip::KeyOf(int note)
{
    if (note < notes::kLowestKey || note > notes::kHighestKey)
        return {};
    const int shape = notes::KeyShape(note);
    const int x = layout::kWhiteKeyWidth * notes::WhiteKeysBelow(note);
    return {shape == 0 ? x + layout::kBlackKeyOffset : x, kLitKeys[shape]};
}

void KeyboardStrip::SetNote(int note)
{
    const Key key = KeyOf(note);
    if (drawn_ && key == lit_)
        return;
    lit_ = key;
    drawn_ = true;
    Work() = Picture(layout::kKeyboardPicture);
    if (key.resource != 0) {
        // The picture's own columns only: a black key is narrower than its cell.
        const QPixmap picture = Picture(key.resource);
        QPainter painter(&Work());
        painter.drawPixmap(key.x, 0, picture, 0, 0, picture.width(), layout::kLitKeyRows);
    }
    update();
}

void KeyboardStrip::Clear()
{
    SetNote(0);
}

} // namespace cantalo::ui
