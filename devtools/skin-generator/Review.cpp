/*
 * Turns the finished artwork into review pictures and writes each as a PNG at 1x and 3x.
 * WriteReview drives it all: the helpers build images in memory, reading the artwork without
 * changing it, and Save puts them on disk. Dressed imitates a playing panel with hand-picked
 * values, so its readouts, levers, meters and lit key agree only because the literals were chosen
 * to match. The sheets lay out pictures side by side, computing their size before any painting
 * starts. The artwork must already hold both skins and the small pictures, since they are looked
 * up by resource number.
 */
#include "Review.h"

#include "AppIcon.h"
#include "Look.h"
#include "Syllables.h"
#include "ui/PanelLayout.h"
#include "ui/PictureLayout.h"

#include <QDir>
#include <QFont>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <tuple>

namespace cantalo::skin {

namespace layout = ui::layout;
using layout::Control;

namespace {

// One colour per family of controls, so that neighbouring or overlapping rectangles can be told
// apart. The four kinds that only show something share one green.
QColor OutlineColour(layout::Kind kind)
{
    switch (kind) {
    case layout::Kind::Button:
        return QColor(255, 64, 64);
    case layout::Kind::PushButton:
        return QColor(255, 140, 0);
    case layout::Kind::Lamp:
        return QColor(255, 255, 0);
    case layout::Kind::Switch:
        return QColor(255, 0, 255);
    case layout::Kind::Display:
    case layout::Kind::Meter:
    case layout::Kind::Readout:
    case layout::Kind::TextWindow:
        return QColor(0, 255, 128);
    case layout::Kind::Knob:
        return QColor(0, 160, 255);
    case layout::Kind::Travel:
        return QColor(160, 160, 255);
    }
    // Reached only by a kind that no case names, which then shows up as a white outline.
    return Qt::white;
}

void Outline(QPainter& p, const Control& c)
{
    p.setPen(OutlineColour(c.kind));
    p.setBrush(Qt::NoBrush);
    // With a one-pixel pen drawRect covers one pixel more than the rectangle's width and height: a
    // 10 by 10 rectangle would paint 11 by 11. Taking one off both keeps the outline on the
    // control's own outermost pixels.
    p.drawRect(c.rect.adjusted(0, 0, -1, -1));
}

QImage Outlined(const QImage& skin)
{
    // A deep copy, so the outlines never reach the skin held in the artwork.
    QImage image = skin.copy();
    QPainter p(&image);
    for (const Control* c : layout::kButtons) {
        Outline(p, *c);
    }
    for (const Control* c : layout::kLamps) {
        Outline(p, *c);
    }
    // A control is outlined only if it is in one of these tables or is the power switch. Where
    // rectangles overlap, the later outline lies on top.
    Outline(p, layout::kPowerSwitch);
    for (const Control* c : layout::kDisplays) {
        Outline(p, *c);
    }
    return image;
}

void Blit(QPainter& p, const Artwork& art, int resource, QPoint at)
{
    p.drawImage(at, art.at(resource));
}

void BlitFrame(QPainter& p, const Artwork& art, int resource, int frameWidth, int frame, QPoint at)
{
    const QImage& strip = art.at(resource);
    // Frames stand side by side in the strip, so frame n starts at n times the frame width: with
    // 25-pixel frames, frame 18 starts at x 450. The frame takes the strip's full height.
    p.drawImage(at, strip.copy(frame * frameWidth, 0, frameWidth, strip.height()));
}

// The panel while note 61 (C sharp 4) sounds: what the controls draw from these pictures.
QImage Dressed(const Artwork& art)
{
    const QImage& normal = art.at(ui::kNormalSkin);
    const QImage& lit = art.at(ui::kLitSkin);
    QImage image = normal.copy();
    QPainter p(&image);

    // Lit states cut from the lit skin.
    for (const Control* c :
         {&layout::kMidiOut, &layout::kOn, &layout::kWaveform, &layout::kBendEffect,
          &layout::kVolumeEffect, &layout::kMic, &layout::kBendLamp, &layout::kVolumeLamp,
          &layout::kOnsetLamp, &layout::kNoisePrintLamp}) {
        // Both skins come from the same base and these controls are painted clipped to their
        // rectangles, so cutting the same rectangle from the lit skin swaps the state without a
        // seam. The power switch is not in the list because the normal skin already shows it on.
        p.drawImage(c->rect.topLeft(), lit.copy(c->rect));
    }
    // Mark 5 belongs with frame 5 of the zoom knob below, the factor 16 in the scope and the "x16"
    // readout; change them together. The knob is drawn after the mark, because a mark's rectangle
    // can share pixels with the knob's.
    p.drawImage(layout::kZoomMarks[5].rect.topLeft(), lit.copy(layout::kZoomMarks[5].rect));
    for (const auto& [knob, picture, frame] :
         {std::tuple{&layout::kZoomKnob, layout::kZoomKnobPicture, 5},
          std::tuple{&layout::kOnsetKnob, layout::kOnsetKnobPicture, 18},
          std::tuple{&layout::kInputLever, layout::kInputLeverPicture, 47}}) {
        // The control's width serves as the frame width, so each strip must be cut to exactly that
        // width.
        BlitFrame(p, art, picture, knob->rect.width(), frame, knob->rect.topLeft());
    }

    // Scope: a waveform at zoom 16.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(kTrace);
    QPoint last;
    for (int x = 0; x <= 466; ++x) {
        const double s = 0.045 * std::sin(x * 0.11) + 0.015 * std::sin(x * 0.33 + 1.0);
        // Sample 0 lands on row 33, the centre row of the graticule, and positive samples go
        // downwards. At x 0, s is about 0.0126, so 16 * s * 40 + 33.5 is about 41.6 and gives row
        // 41. The clamp holds the trace within rows 0 to 67 if the wave or the zoom is changed.
        const int row = std::clamp(static_cast<int>(std::floor(16 * s * 40 + 33.5)), 0, 67);
        const QPoint pt(layout::kScope.rect.left() + x, layout::kScope.rect.top() + row);
        // The first column has no predecessor, so it only sets the starting point.
        if (x > 0) {
            p.drawLine(last, pt);
        }
        last = pt;
    }

    // Readouts: "Zoom x16", "277.18Hz", "-35.50dB".
    const auto cells = [&](QPoint at, std::initializer_list<std::pair<int, int>> glyphs) {
        // Each pair is a picture and its x offset from the readout's left edge; the pictures are
        // drawn in the order given.
        for (const auto& [resource, x] : glyphs) {
            Blit(p, art, resource, at + QPoint(x, 0));
        }
    };
    // Relies on the ten digit pictures having consecutive resource numbers, starting with 0.
    const auto digit = [](int d) { return layout::kReadoutDigitPictures + d; };
    const int blank = layout::kReadoutBlankPicture;
    const int point = layout::kReadoutPointPicture;
    cells(layout::kZoomReadout.rect.topLeft(), {{layout::kReadoutZoomPicture, 0},
                                                {layout::kReadoutTimesPicture, 30},
                                                {digit(1), 38},
                                                {digit(6), 46}});
    // Digits advance by 8 pixels but the point by only 4, so the figure after the point at 32
    // starts at 36. The unused leading place gets a blank picture.
    cells(layout::kFrequencyReadout.rect.topLeft(), {{blank, 0},
                                                     {digit(2), 8},
                                                     {digit(7), 16},
                                                     {digit(7), 24},
                                                     {point, 32},
                                                     {digit(1), 36},
                                                     {digit(8), 44},
                                                     {layout::kReadoutHertzPicture, 52}});
    cells(layout::kLevelReadout.rect.topLeft(), {{layout::kReadoutMinusPicture, 0},
                                                 {blank, 8},
                                                 {digit(3), 16},
                                                 {digit(5), 24},
                                                 {point, 32},
                                                 {digit(5), 36},
                                                 {digit(0), 44},
                                                 {layout::kReadoutDecibelsPicture, 52}});

    // Level meter at -35.5 with the marks of levers 218, 258, 288.
    {
        const QPoint m = layout::kLevelMeter.rect.topLeft();
        // The empty meter goes down first, since the bars and marks are painted over it.
        Blit(p, art, layout::kMeterEmptyPicture, m);
        // 35.5 * 0.50909 is about 18.07, cut to 18, so the active bar fills rows 19 to 110, which
        // is 110 - 18 = 92 rows. A louder level gives a smaller number and so a taller bar.
        const int r = static_cast<int>(35.5 * 0.509090909090909);
        const int minRow = 288 - m.y();
        // The source is cut at the same row it is drawn to, so the bar's shading stays in place
        // whatever its height. The offset of 1 leaves the meter's left column uncovered.
        p.drawImage(m + QPoint(1, r + 1),
                    art.at(layout::kMeterActiveBarPicture).copy(0, r + 1, 5, 110 - r));
        // Painted after the active bar, so below the lowest lever's mark the inactive colours
        // replace the active ones.
        p.drawImage(m + QPoint(1, minRow),
                    art.at(layout::kMeterInactiveBarPicture).copy(0, minRow, 5, 111 - minRow));
        p.setPen(kTrace);
        // The lever values are rows of the panel, so the meter's top is subtracted to get rows of
        // the meter. Both ends of a line are drawn, which makes each mark 7 pixels wide.
        for (int row : {218 - m.y(), 258 - m.y(), minRow}) {
            p.drawLine(m + QPoint(0, row), m + QPoint(6, row));
        }
        const int x = layout::kVolumeLeverTravel.rect.left();
        // VolumeLeverTop turns the marked row into the top of the lever's picture, so each lever
        // must be given the same row as its line above.
        Blit(p, art, layout::kVolumeLeverPicture, QPoint(x, layout::VolumeLeverTop(218)));
        Blit(p, art, layout::kOnsetLeverPicture, QPoint(x, layout::VolumeLeverTop(258)));
        Blit(p, art, layout::kVolumeLeverPicture, QPoint(x, layout::VolumeLeverTop(288)));
    }

    // Effect meters.
    const auto marker = [&](const Control& meter, int value, const QColor& colour) {
        // Value 127 gives row 0 and value 0 gives row 66, the marker's top row in each case. For
        // 70, (1 - 70 / 127) * 66 is about 29.6, cut to row 29; the marker then covers rows 29 to
        // 31.
        const int row = static_cast<int>((1.0 - value / 127.0) * 66);
        p.fillRect(QRect(meter.rect.left(), meter.rect.top() + row, 7, 3), colour);
    };
    marker(layout::kBendMeter, 70, kBendMarker);
    marker(layout::kVolumeMeter, 96, kVolumeMarker);
    marker(layout::kBrightnessMeter, 64, kBendMarker);

    // Note range 9 to 51 with its levers, and the keyboard with C sharp 4 lit.
    p.setPen(kRangeFrame);
    p.setBrush(kRangeFill);
    const QRect bar = layout::kRangeBar.rect;
    // The fill starts 81 pixels into the bar and ends at 467, a width of 386. One is taken off
    // width and height because the pen's outline adds it back.
    p.drawRect(QRect(bar.left() + 81, bar.top(), 467 - 81, 8).adjusted(0, 0, -1, -1));
    // Without clearing the brush, the frame's drawRect would flood the whole bar with the range
    // colour.
    p.setBrush(Qt::NoBrush);
    p.drawRect(bar.adjusted(0, 0, -1, -1));
    const int leverTop = layout::kNoteLeverTravel.rect.top();
    Blit(p, art, layout::kNoteLeverPicture, QPoint(layout::NoteLeverLeft(false, 9), leverTop));
    Blit(p, art, layout::kNoteLeverPicture, QPoint(layout::NoteLeverLeft(true, 51), leverTop));
    // A0 and B0, three octaves of seven and C4 itself make 2 + 21 + 1 = 24. The multiplied width
    // therefore reaches the boundary between C4 and D4, from which the black key's offset is
    // counted.
    const int whiteKeysBelow = 24; // A0 to C4
    p.drawImage(layout::kKeyboard.rect.topLeft() +
                    QPoint(layout::kWhiteKeyWidth * whiteKeysBelow + layout::kBlackKeyOffset, 0),
                art.at(layout::kLitBlackKeyPicture).copy(0, 0, 7, layout::kLitKeyRows));

    // Note display: C sharp 4, 277.18 Hz, head at step 16 with a sharp.
    Blit(p, art, layout::kLetterPictures[0][2], layout::kNoteName.rect.topLeft());
    Blit(p, art, layout::kSharpPicture,
         layout::kNoteName.rect.topLeft() + QPoint(layout::kLetterWidth, 0));
    Blit(p, art, layout::kOctaveDigitPictures + 4, layout::kNoteOctave.rect.topLeft());
    const auto figure = [](int d) { return layout::kFrequencyDigitPictures + d; };
    cells(layout::kNoteFrequency.rect.topLeft(), {{layout::kFrequencyBlankPicture, 0},
                                                  {figure(2), 8},
                                                  {figure(7), 16},
                                                  {figure(7), 24},
                                                  {layout::kFrequencyPointPicture, 32},
                                                  {figure(1), 36},
                                                  {figure(8), 44},
                                                  {layout::kFrequencyHertzPicture, 54}});
    const QImage& signs = art.at(layout::kStaffNotePicture);
    const QPoint staffNote(layout::kStaffNote.rect.left(), layout::StaffNoteTop(16));
    // The picture is a row of 12-pixel cells: the head comes from the first and the sharp from the
    // third, at x 24. They are drawn touching each other, 12 pixels apart.
    p.drawImage(staffNote, signs.copy(0, 0, 12, 22));
    p.drawImage(staffNote + QPoint(12, 0), signs.copy(24, 0, 12, 22));
    // An 8va line as note 95 would show it.
    p.drawImage(layout::kOttavaHigh.rect.topLeft(),
                art.at(layout::kOttava8va.picture).copy(layout::kOttava8va.part));

    // Octave +1 and the text windows in the panel's bold sans-serif, 11 pixels.
    const QImage& octaves = art.at(layout::kOctaveWheelPicture);
    // The plus sign sits at x 100 of the wheel's picture and the figure 1 at x 10. The sign is 10
    // pixels wide and the figure starts at 11, leaving one column between them.
    p.drawImage(layout::kOctaveWheel.rect.topLeft(), octaves.copy(100, 0, 10, 11));
    p.drawImage(layout::kOctaveWheel.rect.topLeft() + QPoint(11, 0), octaves.copy(10, 0, 9, 11));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::black);
    p.setClipRect(layout::kInstrumentName.rect);
    p.drawText(layout::kInstrumentName.rect, Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("Acoustic Grand Piano"));
    // Setting a clip replaces the previous one, so no reset is needed between the windows. The
    // clip stays on the painter: anything drawn after this outside the preset window would not
    // appear.
    p.setClipRect(layout::kPresetName.rect);
    p.drawText(layout::kPresetName.rect, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Default"));
    return image;
}

bool IsSyllable(int resource)
{
    // The blank counts as a syllable because SyllableSheet shows it, in the first cell of every
    // row.
    if (resource == layout::kBlankLetterPicture) {
        return true;
    }
    for (const NamingStyle& style : kNamingStyles) {
        for (const Syllable& s : style.degrees) {
            if (s.resource == resource) {
                return true;
            }
        }
    }
    return false;
}

// The small pictures side by side on a grey ground, to look at magnified. The syllables have a
// sheet of their own and the about picture is written whole.
QImage Sheet(const Artwork& art)
{
    constexpr int kWidth = 700;
    // Leaves out what is shown elsewhere. The onset knob and input lever strips are also held back
    // from the flowing rows, and parts of them are placed below.
    const auto shown = [](int resource) {
        return resource != ui::kNormalSkin && resource != ui::kLitSkin &&
               resource != layout::kOnsetKnobPicture && resource != layout::kInputLeverPicture &&
               resource != kAboutPicture && !IsSyllable(resource);
    };
    // Rows are laid out twice: once to know the height, once to draw.
    const auto layOut = [&](QPainter* p) {
        int x = 4;
        int y = 4;
        int rowHeight = 0;
        for (const auto& [resource, picture] : art) {
            if (!shown(resource)) {
                continue;
            }
            // Wraps when the picture would pass the right margin at 696: a picture 100 wide at x
            // 600 would end at 700, so it moves to x 4 of a new row. The row height restarts at 0,
            // and the next row begins 4 pixels below the tallest picture of the last one.
            if (x + picture.width() > kWidth - 4) {
                x = 4;
                y += rowHeight + 4;
                rowHeight = 0;
            }
            // The null painter marks the measuring pass. Everything else must run the same in both
            // passes, or the sheet's height would not fit what is drawn.
            if (p != nullptr) {
                p->drawImage(x, y, picture);
            }
            x += picture.width() + 4;
            rowHeight = std::max(rowHeight, picture.height());
        }
        return y + rowHeight + 4;
    };
    const int knobsTop = layOut(nullptr);
    // Below the rows come the knob strip, 22 high with a gap of 4, then the lever strip of 79 and
    // a margin of 4.
    QImage sheet(kWidth, knobsTop + 26 + 79 + 4, QImage::Format_RGB32);
    sheet.fill(QColor(128, 128, 128));
    QPainter p(&sheet);
    layOut(&p);
    // Only the left 675 pixels of the knob strip and 640 of the lever strip are shown, which keeps
    // both within the sheet's 700. Dressed draws lever frame 47, so that strip goes on beyond this
    // part.
    p.drawImage(4, knobsTop, art.at(layout::kOnsetKnobPicture).copy(0, 0, 27 * 25, 22));
    p.drawImage(4, knobsTop + 26, art.at(layout::kInputLeverPicture).copy(0, 0, 32 * 20, 79));
    return sheet;
}

// Every naming style in a row, as the note display shows it: each syllable with a sharp, a flat
// or no sign beside it, so that the signs can be seen clear of the widest syllables.
QImage SyllableSheet(const Artwork& art)
{
    constexpr int kNameWidth = 140;
    constexpr int kCell = 48 + 4;
    const int rows = static_cast<int>(kNamingStyles.size());
    // Eight cells leave room for the blank and seven degrees; the last starts at 140 + 7 * 52 =
    // 504 and ends at 556 of 560. A style with an eighth degree would be drawn past the right edge
    // unless the 8 is raised.
    QImage sheet(kNameWidth + 8 * kCell + 4, 4 + rows * (46 + 4), QImage::Format_RGB32);
    sheet.fill(QColor(128, 128, 128));
    QPainter p(&sheet);
    QFont font(QString::fromLatin1(kLabelFamily));
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    const std::array<int, 3> signs = {layout::kNoAccidentalPicture, layout::kSharpPicture,
                                      layout::kFlatPicture};
    for (int row = 0; row < rows; ++row) {
        const NamingStyle& style = kNamingStyles[static_cast<std::size_t>(row)];
        const int y = 4 + row * (46 + 4);
        p.drawText(QRect(4, y, kNameWidth - 8, 46), Qt::AlignVCenter | Qt::AlignLeft,
                   QString::fromLatin1(style.name));
        int x = kNameWidth;
        p.drawImage(x, y, art.at(layout::kBlankLetterPicture));
        // The sign's place is 32 pixels right of the syllable's left edge, the same in every cell.
        p.drawImage(x + 32, y, art.at(layout::kNoAccidentalPicture));
        for (std::size_t i = 0; i < style.degrees.size(); ++i) {
            x += kCell;
            p.drawImage(x, y, art.at(style.degrees[i].resource));
            // The signs rotate with the degree: none, sharp, flat, none and so on. A given
            // syllable is therefore seen with just one of the three.
            p.drawImage(x + 32, y, art.at(signs[i % signs.size()]));
        }
    }
    return sheet;
}

// The application icon at every size, on a light and on a dark ground as desktops show it.
QImage IconSheet()
{
    int width = 4;
    for (const auto& icon : ui::AppIconFiles()) {
        width += icon.size + 4;
    }
    // Takes the last entry as the largest, so the list must not be empty and must end with its
    // biggest icon. An earlier, bigger one would be placed too high.
    const int largest = ui::AppIconFiles().back().size;
    QImage sheet(width, 2 * (largest + 8), QImage::Format_RGB32);
    QPainter p(&sheet);
    p.fillRect(QRect(0, 0, width, largest + 8), QColor(236, 236, 236));
    p.fillRect(QRect(0, largest + 8, width, largest + 8), QColor(40, 40, 40));
    int x = 4;
    for (const auto& icon : ui::AppIconFiles()) {
        const QImage picture = DrawAppIcon(icon.size);
        // Icons stand on a common bottom line. With a largest size of 256, an icon of 16 goes to y
        // 4 + 256 - 16 = 244 and ends at 260; on the dark half it goes to 508 and ends at 524, 4
        // above the sheet's edge.
        p.drawImage(x, 4 + largest - icon.size, picture);
        p.drawImage(x, largest + 12 + largest - icon.size, picture);
        x += icon.size + 4;
    }
    return sheet;
}

bool Save(const QImage& image, const QDir& dir, const QString& name)
{
    // Fast transformation turns each pixel into a plain 3 by 3 block, so single-pixel errors stay
    // visible instead of being smoothed away.
    const QImage big =
        image.scaled(image.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // If the 1x file fails, the 3x one is not tried. The message gives the path without suffix, so
    // it does not tell which of the two failed.
    const bool ok = image.save(dir.filePath(name + QStringLiteral(".png"))) &&
                    big.save(dir.filePath(name + QStringLiteral("-3x.png")));
    if (!ok) {
        std::fprintf(stderr, "orc-skin-generator: cannot write %s\n",
                     qPrintable(dir.filePath(name)));
    }
    return ok;
}

} // namespace

bool WriteReview(const Artwork& art, const QString& folder)
{
    QDir dir(folder);
    // Creates the folder with any missing parents, and also succeeds if it already exists.
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "orc-skin-generator: cannot create %s\n", qPrintable(folder));
        return false;
    }
    bool allRead = false;
    // A misread syllable is only reported on stderr and does not change the return value, which
    // speaks of files alone. The check picture is still written, so the syllable can be looked at.
    const QImage check = SyllableCheck(art, allRead);
    if (!allRead) {
        std::fprintf(stderr, "orc-skin-generator: a syllable does not read as itself\n");
    }
    // The chain stops at the first picture that cannot be saved: later ones are neither drawn nor
    // written, while files already written stay in the folder.
    return Save(Outlined(art.at(ui::kNormalSkin)), dir, QStringLiteral("panel-outlined")) &&
           Save(check, dir, QStringLiteral("syllables-check")) &&
           Save(art.at(ui::kLitSkin), dir, QStringLiteral("panel-lit")) &&
           Save(Dressed(art), dir, QStringLiteral("panel-dressed")) &&
           Save(Sheet(art), dir, QStringLiteral("pictures-sheet")) &&
           Save(SyllableSheet(art), dir, QStringLiteral("syllables-sheet")) &&
           Save(art.at(kAboutPicture), dir, QStringLiteral("about")) &&
           Save(IconSheet(), dir, QStringLiteral("icons"));
}

} // namespace cantalo::skin
