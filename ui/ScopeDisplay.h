#pragma once
// The input display: the sound coming in as its volume envelope (a history of 512 columns of
// 256 samples each, the oldest 467 shown), its waveform (every fourth sample of the newest
// block) or its spectrum (0 to 5.5 kHz), at a zoom the user sets or that fits what is shown.
// The zoom it draws at shows in its readout above it. Values that are not numbers draw as
// silence; values past the edges stay on the edge.

#include <array>

#include "app/DisplayUpdate.h"
#include "ui/PanelLayout.h"
#include "ui/SkinControl.h"

namespace cantalo::ui {

class DigitReadout;

class ScopeDisplay : public SkinControl
{
    Q_OBJECT

public:
    static constexpr int kWidth = layout::kScope.rect.width();
    static constexpr int kHeight = layout::kScope.rect.height();
    static constexpr int kColumns = 512;

    ScopeDisplay(QWidget* panel, const QPixmap& normalSkin);

    // The envelope's history moves on by the columns of one report.
    void AddColumns(const ScopeColumns& columns);
    // One refresh in `displayMode` (0 envelope, 1 waveform, 2 spectrum) from a report's arrays
    // (null: the background only) with `zoomSetting` (0 automatic, else the scale); `note` is
    // the note shown, 0 none. Returns the scale chosen in automatic zoom, else 0.
    int Draw(int displayMode, const NoteEvent* report, int note, int zoomSetting);
    void Clear();

    DigitReadout& ZoomReadout() const { return *zoomReadout_; }

private:
    int DrawEnvelope(int zoomSetting);
    int DrawWaveform(const NoteEvent& report, int zoomSetting);
    int DrawSpectrum(const NoteEvent& report, int note, int zoomSetting);
    // A line through the points with the trace pen (one point: a dot).
    void DrawTrace(const QPoint* points, int count);

    QPixmap background_;
    DigitReadout* zoomReadout_;
    // The envelope's columns as a ring: `oldest_` is the first.
    std::array<double, kColumns> maxima_{};
    std::array<double, kColumns> minima_{};
    int oldest_ = 0;
    // The spectrum's last automatic zoom, kept while no note is heard.
    int lastSpectrumZoom_ = 1;
};

} // namespace cantalo::ui
