#include "ui/LevelMeter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "app/PresetSettings.h"
#include "ui/Pictures.h"

namespace cantalo::ui {
namespace {

constexpr int kWidth = layout::kLevelMeter.rect.width();
constexpr int kBarLeft = 1;
constexpr int kBarWidth = 5;
constexpr int kBarBottom = 110;                       // the lowest row a bar fills
constexpr double kRowsPerDecibel = 0.509090909090909; // 112 rows for 220 dB
constexpr double kBottomDecibels = -220.0;
const QColor kMarkColour(216, 239, 239);

// The meter's rows are the volume levers' positions, which presets store.
static_assert(LevelMeter::kTop == presets::kTopLevelPosition);
static_assert(LevelMeter::kTop + LevelMeter::kRows - 1 == presets::kBottomLevelPosition);

int Row(int position)
{
    return std::clamp(position - LevelMeter::kTop, 0, LevelMeter::kRows - 1);
}

} // namespace

LevelMeter::LevelMeter(QWidget* panel) : SkinControl(panel, layout::kLevelMeter.rect, 0, false)
{
    Clear();
}

void LevelMeter::SetMarks(int maxPosition, int onsetPosition, int minPosition)
{
    maxRow_ = Row(maxPosition);
    onsetRow_ = Row(onsetPosition);
    minRow_ = Row(minPosition);
    SetLevel(lastLevel_);
}

void LevelMeter::SetLevel(double decibels)
{
    Work() = Picture(layout::kMeterEmptyPicture);
    QPainter painter(&Work());
    // The comparisons are false for a level that is not a number: no bar.
    if (decibels > kBottomDecibels && decibels < 0) {
        const int r = std::clamp(static_cast<int>(-decibels * kRowsPerDecibel), 0, kRows - 1);
        const auto fill = [&painter](int resource, int first) {
            if (first <= kBarBottom)
                painter.drawPixmap(kBarLeft, first, Picture(resource), 0, first, kBarWidth,
                                   kBarBottom - first + 1);
        };
        if (r >= minRow_) {
            fill(layout::kMeterInactiveBarPicture, r + 1);
        } else {
            fill(layout::kMeterActiveBarPicture, r + 1);
            // Below the minimum mark the bar is always inactive.
            fill(layout::kMeterInactiveBarPicture, minRow_);
        }
    }
    painter.setPen(kMarkColour);
    for (int row : {maxRow_, onsetRow_, minRow_})
        painter.drawLine(0, row, kWidth - 1, row);
    lastLevel_ = decibels;
    update();
}

void LevelMeter::Clear()
{
    SetLevel(0.0);
}

} // namespace cantalo::ui
