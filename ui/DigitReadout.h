#pragma once
// A small readout of the input display drawn from glyph pictures 10 pixels high: the scope's
// zoom ("Zoom x16"), the heard frequency ("440.00 Hz") or the input level ("-35.50 dB"). A value
// it cannot show gives dashes (no frequency, no level) or nothing (a level of 0 dB or more).

#include <vector>

#include "ui/SkinControl.h"

namespace cantalo::ui {

class DigitReadout : public SkinControl
{
    Q_OBJECT

public:
    // A glyph's picture and its x inside the readout.
    struct Glyph
    {
        int x;
        int resource;
        bool operator==(const Glyph&) const = default;
    };
    using Layout = std::vector<Glyph>;

    DigitReadout(QWidget* panel, const QRect& rect, const QPixmap& normalSkin);

    void ShowZoom(int zoom);
    void ShowFrequency(double hertz);
    void ShowLevel(double decibels);
    void Clear();

    // What it shows now, left to right.
    const Layout& Shown() const { return shown_; }

    static Layout ZoomLayout(int zoom);
    static Layout FrequencyLayout(double hertz);
    static Layout LevelLayout(double decibels);

private:
    void Draw(Layout layout);

    QPixmap background_;
    Layout shown_;
    bool drawn_ = false;
};

} // namespace cantalo::ui
