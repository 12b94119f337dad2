/*
 * Draws the input display into the work image, which a later paint event copies to the screen.
 * AddColumns only stores envelope columns; Draw restores the background, runs one of three drawing
 * methods and requests the repaint. Each method settles the zoom, shows it in the readout and
 * returns it if it was automatic. Values become rows through SampleRow and SpectrumRow, which deal
 * with NaN before clamping.
 */
#include "ui/ScopeDisplay.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

#include "ui/DigitReadout.h"

namespace cantalo::ui {
namespace {

constexpr int kBlockSamples = 2048;
constexpr int kSpectrumValues = 1024;
constexpr int kSampleStep = 4; // the waveform draws every fourth sample
const QColor kTraceColour(216, 239, 239);

// A full-scale sample lies 40 rows from the centre, positive values below it.
constexpr double kRowsPerFullScale = 40.0;
constexpr double kCentreRow = 33.5;

// The row must not be NaN: clamp would pass it on, and converting it to int is undefined.
int ClampRow(double row)
{
    return static_cast<int>(std::clamp(row, 0.0, ScopeDisplay::kHeight - 1.0));
}

// At zoom 1, a sample of 0 falls on row floor(33.5) = 33 and 0.5 on floor(20 + 33.5) = 53.
int SampleRow(double zoom, double sample)
{
    if (std::isnan(sample))
        sample = 0.0;
    return ClampRow(std::floor(zoom * sample * kRowsPerFullScale + kCentreRow));
}

// A spectrum value in log units: 5 per row, 0 on row 20; silence at the bottom.
int SpectrumRow(double value)
{
    if (std::isnan(value))
        return ScopeDisplay::kHeight - 1;
    // Four rows per unit: 0 gives row 20, 2.5 gives row 10, and 5 or more the top row.
    return ClampRow(std::trunc(20.0 - 4.0 * value));
}

// The largest scale at which `peak` stays inside the display.
int FittingZoom(double peak)
{
    // A peak of 0.1 fails at 16 (1.6) and gets 8 (0.8). The test is strict, so 0.5 gets 1 rather
    // than 2.
    for (int zoom : {64, 32, 16, 8, 4, 2})
        if (zoom * peak < 1.0)
            return zoom;
    return 1;
}

QPen TracePen()
{
    QPen pen(kTraceColour);
    pen.setWidth(1);
    pen.setCosmetic(true);
    return pen;
}

} // namespace

ScopeDisplay::ScopeDisplay(QWidget* panel, const QPixmap& normalSkin)
    : SkinControl(panel, layout::kScope.rect, 0, false), background_(Cut(normalSkin)),
      zoomReadout_(new DigitReadout(panel, layout::kZoomReadout.rect, normalSkin))
{
    Clear();
}

void ScopeDisplay::AddColumns(const ScopeColumns& columns)
{
    for (int i = 0; i < columns.count; ++i) {
        // The new column replaces the oldest, and the next slot becomes the oldest. The newest
        // thus lies just before oldest_ in the ring.
        maxima_[oldest_] = columns.maxima[i];
        minima_[oldest_] = columns.minima[i];
        oldest_ = (oldest_ + 1) % kColumns;
    }
}

int ScopeDisplay::Draw(int displayMode, const NoteEvent* report, int note, int zoomSetting)
{
    // Without a report the readout keeps its last zoom, and 0 is returned.
    Work() = background_;
    int chosen = 0;
    if (report != nullptr) {
        if (displayMode == 1)
            chosen = DrawWaveform(*report, zoomSetting);
        else if (displayMode == 2)
            chosen = DrawSpectrum(*report, note, zoomSetting);
        else
            chosen = DrawEnvelope(zoomSetting);
    }
    update();
    return chosen;
}

void ScopeDisplay::Clear()
{
    Work() = background_;
    zoomReadout_->Clear();
    update();
}

int ScopeDisplay::DrawEnvelope(int zoomSetting)
{
    int zoom = zoomSetting;
    if (zoomSetting == 0) {
        // NaN fails both comparisons below and is passed over; if there is nothing else, the peak
        // stays 1 and the zoom is 1. The whole ring counts, including columns not yet in view.
        double largest = -1.0;
        double smallest = 1.0;
        for (int i = 0; i < kColumns; ++i) {
            largest = std::max(largest, maxima_[i]);
            smallest = std::min(smallest, minima_[i]);
        }
        zoom = FittingZoom(std::max(std::abs(largest), std::abs(smallest)));
    }
    zoomReadout_->ShowZoom(zoom);

    QPainter painter(&Work());
    painter.setPen(TracePen());
    for (int x = 0; x < kWidth; ++x) {
        // x = 0 is the oldest column. With 467 of 512 shown, a new column enters at the right edge
        // after 45 more have arrived.
        const int column = (oldest_ + x) % kColumns;
        const int top = SampleRow(zoom, minima_[column]);
        const int bottom = SampleRow(zoom, maxima_[column]);
        if (top == bottom)
            painter.drawPoint(x, top);
        else
            painter.drawLine(x, top, x, bottom);
    }
    return zoomSetting == 0 ? zoom : 0;
}

void ScopeDisplay::DrawTrace(const QPoint* points, int count)
{
    if (count == 0)
        return;
    QPainter painter(&Work());
    painter.setPen(TracePen());
    if (count == 1)
        painter.drawPoint(points[0]);
    else
        painter.drawPolyline(points, count);
}

int ScopeDisplay::DrawWaveform(const NoteEvent& report, int zoomSetting)
{
    const double* samples = report.waveform;
    const int n = samples != nullptr ? std::clamp(report.waveformCount, 0, kBlockSamples) : 0;
    int zoom = zoomSetting;
    if (zoomSetting == 0) {
        // The largest swing either way, so that automatic zoom never cuts the trace off.
        double peak = 0.0;
        for (int i = 0; i < n; ++i)
            if (!std::isnan(samples[i]))
                peak = std::max(peak, std::abs(samples[i]));
        zoom = FittingZoom(peak);
    }
    zoomReadout_->ShowZoom(zoom);

    std::array<QPoint, kWidth> points;
    int count = 0;
    // Pixel 100 shows sample 400. A full block would fill 512 pixels, so the width ends the loop;
    // a short block ends the trace early.
    for (int x = 0; x < kWidth && kSampleStep * x < n; ++x)
        points[count++] = QPoint(x, SampleRow(zoom, samples[kSampleStep * x]));
    DrawTrace(points.data(), count);
    return zoomSetting == 0 ? zoom : 0;
}

int ScopeDisplay::DrawSpectrum(const NoteEvent& report, int note, int zoomSetting)
{
    const double* spectrum = report.spectrum;
    const int count =
        spectrum != nullptr ? std::clamp(report.spectrumCount, 0, kSpectrumValues) : 0;
    int zoom = zoomSetting;
    if (zoomSetting == 0) {
        // Low notes spread over the width; no note keeps the last choice.
        if (note != 0) {
            // Note 40 gives 4; notes below 12 or above 59 give 1.
            if (note >= 12 && note <= 35)
                lastSpectrumZoom_ = 8;
            else if (note >= 36 && note <= 47)
                lastSpectrumZoom_ = 4;
            else if (note >= 48 && note <= 59)
                lastSpectrumZoom_ = 2;
            else
                lastSpectrumZoom_ = 1;
        }
        zoom = lastSpectrumZoom_;
    }
    zoomReadout_->ShowZoom(zoom);

    // Two values a pixel at x1, else zoom / 2 pixels a value: 512 pixels for count / zoom values.
    const int valueStep = zoom == 1 ? 2 : 1;
    // Of 1024 values, zoom 4 takes the first 256 at 2 pixels each, and zoom 1 takes every second
    // one at 1 pixel. The display's width cuts off the rest.
    const int pixelStep = zoom == 1 ? 1 : zoom / 2;
    std::array<QPoint, kWidth> points;
    int drawn = 0;
    for (int i = 0, x = 0; i < count / zoom && x < kWidth; i += valueStep, x += pixelStep)
        points[drawn++] = QPoint(x, SpectrumRow(spectrum[i]));
    DrawTrace(points.data(), drawn);
    return zoomSetting == 0 ? zoom : 0;
}

} // namespace cantalo::ui
