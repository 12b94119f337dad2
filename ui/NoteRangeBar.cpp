/*
 * Paints the range as a filled box inside a hollow frame. Each SetRange starts from the clean
 * skin, so a narrower range leaves no trace of a wider one.
 */
#include "ui/NoteRangeBar.h"

#include <QPainter>

#include "ui/PanelLayout.h"

namespace cantalo::ui {
namespace {

constexpr int kWidth = layout::kRangeBar.rect.width();
constexpr int kHeight = layout::kRangeBar.rect.height();
const QColor kFrameColour(222, 247, 247);
const QColor kFillColour(140, 190, 206);

// A framed rectangle covering x `left` to `right` - 1 and the bar's height.
void Frame(QPainter& painter, int left, int right)
{
    // The one-pixel outline adds a column and a row to the size given, hence the minus ones: keys
    // 2 to 9 give 18 and 90 and cover columns 18 to 89.
    painter.drawRect(left, 0, right - left - 1, kHeight - 1);
}

} // namespace

NoteRangeBar::NoteRangeBar(QWidget* panel, const QPixmap& normalSkin)
    : SkinControl(panel, layout::kRangeBar.rect, 0, false), background_(Cut(normalSkin))
{
    Show(background_);
}

void NoteRangeBar::SetRange(int lowKey, int highKey)
{
    constexpr int kKey = layout::kWhiteKeyWidth;
    Work() = background_;
    QPainter painter(&Work());
    painter.setPen(kFrameColour);
    Frame(painter, 0, kWidth);
    // Set only after the outer frame, which would otherwise be filled as well.
    painter.setBrush(kFillColour);
    Frame(painter, kKey * lowKey, kKey * highKey + kKey);
    update();
}

} // namespace cantalo::ui
