#pragma once
// The input level as a bar beside the input display: 112 rows for 0 to -220 dB, the part at and
// below the minimum volume mark drawn inactive, with the three volume levers' marks across it.
// A level of 0 dB or more, of -220 dB or less, or that is not a number draws no bar.

#include "ui/PanelLayout.h"
#include "ui/SkinControl.h"

namespace cantalo::ui {

class LevelMeter : public SkinControl
{
    Q_OBJECT

public:
    static constexpr int kTop = layout::kLevelMeter.rect.top(); // the panel's y of the first row
    static constexpr int kRows = layout::kLevelMeter.rect.height();

    explicit LevelMeter(QWidget* panel);

    // The levers' panel y positions; the meter redraws with the last level.
    void SetMarks(int maxPosition, int onsetPosition, int minPosition);
    void SetLevel(double decibels);
    void Clear();

private:
    int maxRow_ = 0;
    int onsetRow_ = 0;
    int minRow_ = kRows - 1;
    double lastLevel_ = 0.0;
};

} // namespace cantalo::ui
