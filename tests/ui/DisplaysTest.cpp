// The panel's displays drawn for real, offscreen: the pixels of the input display, the readouts
// and the level meter where their values fix them, and what the note displays show for a note.
#include <QApplication>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "app/DisplayUpdate.h"
#include "ui/DigitReadout.h"
#include "ui/FrequencyReadout.h"
#include "ui/KeyboardStrip.h"
#include "ui/LevelMeter.h"
#include "ui/NoteNameDisplay.h"
#include "ui/NoteRangeBar.h"
#include "ui/OctaveDigit.h"
#include "ui/OttavaMark.h"
#include "ui/PanelLayout.h"
#include "ui/Pictures.h"
#include "ui/ScopeDisplay.h"
#include "ui/StaffNote.h"

using namespace cantalo;
using namespace cantalo::ui;

namespace {

// The pixel tests look for this exact colour. The scope draws its trace in it, and the level meter
// its three marks.
const QRgb kTrace = qRgb(216, 239, 239);
constexpr double kInf = std::numeric_limits<double>::infinity();
// Not constexpr like the line above, because std::nan is an ordinary function.
const double kNaN = std::nan("");

// A report whose arrays hold `sample` and `spectrum` everywhere.
struct Block
{
    // The report only points into this block's own two vectors, so the block has to outlive every
    // Draw that is given its report. A copied Block would carry a report that still points at the
    // arrays of the original.
    explicit Block(double sample, double spectrumValue = 0.0)
        : waveform(2048, sample), spectrum(1024, spectrumValue)
    {
        // The vectors already have their final size here. Resizing one later could move its
        // storage and leave the report with a dangling pointer.
        report.waveform = waveform.data();
        report.waveformCount = 2048;
        report.spectrum = spectrum.data();
        report.spectrumCount = 1024;
    }
    std::vector<double> waveform;
    std::vector<double> spectrum;
    NoteEvent report;
};

// The rows of column x that hold the trace.
std::vector<int> TraceRows(const QImage& image, int x)
{
    // Rows come out from top to bottom, and a column without the trace gives an empty list.
    // Comparing the whole list therefore proves both where the trace is and that no second trace
    // pixel lies in the column.
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y)
        if (image.pixel(x, y) == kTrace)
            rows.push_back(y);
    return rows;
}

// `area` is in the coordinates of `image`, and `from` is the point of `picture` that belongs to
// its top left corner. Both images must contain the whole area, since pixel() gives nothing usable
// outside an image.
bool SamePixels(const QImage& image, const QRect& area, const QImage& picture, QPoint from = {})
{
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            if (image.pixel(area.x() + x, area.y() + y) !=
                picture.pixel(from.x() + x, from.y() + y))
                return false;
    return true;
}

// A pixmap gives no access to its pixels, so the picture is turned into an image for comparing.
QImage Image(int resource)
{
    return Picture(resource).toImage();
}

using Layout = DigitReadout::Layout;

} // namespace

class DisplaysTest : public QObject
{
    Q_OBJECT

private:
    // Parent of every display under test. The displays are locals of the test functions, so they
    // are gone before cleanup() deletes the panel; otherwise the panel would delete them as its
    // children.
    std::unique_ptr<QWidget> panel_;
    QPixmap skin_;

private slots:
    // Qt Test runs this before each test function and before each data row, so no display state
    // carries over from one to the next.
    void init()
    {
        panel_ = std::make_unique<QWidget>();
        panel_->setFixedSize(layout::kWidth, layout::kHeight);
        skin_ = Picture(kNormalSkin);
        // A failure here keeps the test function from running, so nothing is compared against an
        // empty skin.
        QVERIFY(!skin_.isNull());
    }

    void cleanup() { panel_.reset(); }

    // The last argument of Draw is the zoom: 0 asks for the automatic one, and the return value is
    // then the zoom that was picked. Row 33 is the middle of rows 0 to 66.
    void silenceInAutomaticZoomIsAFlatTraceOnTheMiddleRowAtTheLargestZoom()
    {
        ScopeDisplay scope(panel_.get(), skin_);
        Block silence(0.0);
        for (int mode : {0, 1}) {
            scope.AddColumns(ScopeColumns::FromWaveform(silence.waveform.data(), 2048));
            // The largest zoom cannot move silence off the centre: zero times 64 is still zero.
            QCOMPARE(scope.Draw(mode, &silence.report, 0, 0), 64);
            const QImage image = scope.WorkImage();
            for (int x : {0, 100, 466})
                QCOMPARE(TraceRows(image, x), std::vector<int>{33});
            QCOMPARE(scope.ZoomReadout().Shown(), DigitReadout::ZoomLayout(64));
        }
        // A chosen zoom is drawn and shown, but not reported as chosen.
        QCOMPARE(scope.Draw(1, &silence.report, 0, 8), 0);
        QCOMPARE(scope.ZoomReadout().Shown(), DigitReadout::ZoomLayout(8));
    }

    void fullScaleAndEndlessValuesStayOnTheDisplaysEdges()
    {
        // A positive sample goes downwards: +1.0 at x1 would be row 33 + 40 = 73, which is held at
        // 66, the last row. A negative one is held at row 0 in the same way.
        ScopeDisplay scope(panel_.get(), skin_);
        // +1.0 lies 40 rows below the centre at x1, beyond the last row: it is drawn there.
        Block full(1.0);
        for (int zoom : {1, 4}) {
            QCOMPARE(scope.Draw(1, &full.report, 0, zoom), 0);
            QCOMPARE(TraceRows(scope.WorkImage(), 10), std::vector<int>{66});
        }
        // Full scale already overshoots the display at x1, so the automatic choice stays there, at
        // the other end from the 64 picked for silence.
        QCOMPARE(scope.Draw(1, &full.report, 0, 0), 1);
        // Endless samples, and ones that are not numbers (drawn as silence).
        for (double value : {kInf, -kInf, kNaN}) {
            Block odd(value);
            scope.AddColumns(ScopeColumns::FromWaveform(odd.waveform.data(), 2048));
            scope.Draw(1, &odd.report, 0, 2);
            // NaN has to be tested first: every comparison with it is false, so `value > 0` alone
            // would sort it with -inf and expect row 0.
            const int expected = std::isnan(value) ? 33 : value > 0 ? 66 : 0;
            QCOMPARE(TraceRows(scope.WorkImage(), 10), std::vector<int>{expected});
        }
        // Nothing is compared here. Mode 0 is drawn once after columns made from endless and NaN
        // samples were added, and it has to get through them.
        scope.Draw(0, &full.report, 0, 0);
        // A spectrum of silence (-inf) lies on the bottom row, +inf on the top one, and one that
        // is not a number counts as silence.
        for (double value : {-kInf, kNaN, kInf}) {
            // The spectrum runs the other way round from the waveform: a larger value lies higher.
            Block spectrum(0.0, value);
            scope.Draw(2, &spectrum.report, 69, 1);
            // `value > 0` is true for +inf alone, so -inf and NaN both expect row 66.
            QCOMPARE(TraceRows(scope.WorkImage(), 200), std::vector<int>{value > 0 ? 0 : 66});
        }
        // Before the run's first arrays, the background alone.
        QCOMPARE(scope.Draw(0, nullptr, 0, 0), 0);
        // The earlier traces must be gone too: drawing without a report puts the plain piece of
        // skin back.
        QVERIFY(scope.WorkImage() == scope.Cut(skin_).toImage());
    }

    // The third argument of Draw is the note, with 0 for none. The lower the note, the larger the
    // zoom, as low notes crowd together at the left of a spectrum: 30 (about 46 Hz) gives 8, 40
    // (82 Hz) gives 4, 50 (147 Hz) gives 2 and 72 (523 Hz) gives 1.
    void theSpectrumsAutomaticZoomFollowsTheNoteAndKeepsItWithoutOne()
    {
        ScopeDisplay scope(panel_.get(), skin_);
        Block block(0.0, 2.0);                           // row 20 - 4 * 2 = 12
        QCOMPARE(scope.Draw(2, &block.report, 0, 0), 1); // nothing chosen yet
        QCOMPARE(scope.Draw(2, &block.report, 40, 0), 4);
        // Without a note the zoom of note 40 stays, instead of falling back to the 1 of the first
        // call.
        QCOMPARE(scope.Draw(2, &block.report, 0, 0), 4);
        QCOMPARE(scope.Draw(2, &block.report, 72, 0), 1);
        QCOMPARE(scope.Draw(2, &block.report, 30, 0), 8);
        // This call has to come last of the automatic ones: the trace check below reads the
        // picture it leaves at x2.
        QCOMPARE(scope.Draw(2, &block.report, 50, 0), 2);
        // At x2 the trace spans count / zoom = 512 values, one a pixel: it reaches x 466.
        QCOMPARE(TraceRows(scope.WorkImage(), 466), std::vector<int>{12});
        // At x64, 16 values 32 pixels apart: the last one inside the display is at x 448.
        scope.Draw(2, &block.report, 0, 64);
        QCOMPARE(TraceRows(scope.WorkImage(), 448), std::vector<int>{12});
        // Value 14 lies at 14 * 32 = 448 and value 15 at 480, outside the display. No line is
        // drawn towards it, so the columns after 448 stay empty.
        QCOMPARE(TraceRows(scope.WorkImage(), 460), std::vector<int>{});
        // At x1, 512 values over 512 pixels, two a pixel.
        scope.Draw(2, &block.report, 0, 1);
        QCOMPARE(TraceRows(scope.WorkImage(), 466), std::vector<int>{12});
    }

    // A layout is a list of glyphs, each an x position and a picture number. Places are 8 pixels
    // apart, except that the point takes only 4, so the decimals start at 36 and the unit at 52.
    void readoutLayouts()
    {
        const int blank = layout::kReadoutBlankPicture, point = layout::kReadoutPointPicture,
                  minus = layout::kReadoutMinusPicture, hz = layout::kReadoutHertzPicture,
                  db = layout::kReadoutDecibelsPicture;
        const int zoom = layout::kReadoutZoomPicture, times = layout::kReadoutTimesPicture;
        // The digit pictures have consecutive numbers, so a digit is simply added to the number of
        // the zero.
        const auto d = [](int digit) { return layout::kReadoutDigitPictures + digit; };
        const Layout dashesHz = {{0, blank},  {8, blank},  {16, minus}, {24, minus},
                                 {32, blank}, {36, minus}, {44, minus}, {52, hz}};
        // The dashes for "no value" differ between the two readouts only in their last glyph, the
        // unit.
        Layout dashesDb = dashesHz;
        dashesDb.back().resource = db;
        struct Case
        {
            const char* name;
            Layout shown;
            Layout expected;
        };
        // Values are rounded to two decimals and leading zeros are blanked, though the ones digit
        // stays: -0.004 shows as -0.00. A frequency has four whole digits and drops higher ones,
        // so 12345.678 becomes 2345.68, while infinity becomes 9999.99. In a level the minus takes
        // the first place, which leaves three whole digits, so -5000 is held at -999.99. 0 Hz
        // gives dashes, but 0 dB gives no glyphs at all. A zoom of one digit is followed by a
        // blank in the second place.
        const Case cases[] = {
            {"440 Hz",
             DigitReadout::FrequencyLayout(440.0),
             {{0, blank},
              {8, d(4)},
              {16, d(4)},
              {24, d(0)},
              {32, point},
              {36, d(0)},
              {44, d(0)},
              {52, hz}}},
            {"0 Hz", DigitReadout::FrequencyLayout(0.0), dashesHz},
            {"no number Hz", DigitReadout::FrequencyLayout(kNaN), dashesHz},
            {"12345.678 Hz: the last four digits",
             DigitReadout::FrequencyLayout(12345.678),
             {{0, d(2)},
              {8, d(3)},
              {16, d(4)},
              {24, d(5)},
              {32, point},
              {36, d(6)},
              {44, d(8)},
              {52, hz}}},
            {"endless Hz: the largest",
             DigitReadout::FrequencyLayout(kInf),
             {{0, d(9)},
              {8, d(9)},
              {16, d(9)},
              {24, d(9)},
              {32, point},
              {36, d(9)},
              {44, d(9)},
              {52, hz}}},
            {"-35.5 dB",
             DigitReadout::LevelLayout(-35.5),
             {{0, minus},
              {8, blank},
              {16, d(3)},
              {24, d(5)},
              {32, point},
              {36, d(5)},
              {44, d(0)},
              {52, db}}},
            {"-120 dB",
             DigitReadout::LevelLayout(-120.0),
             {{0, minus},
              {8, d(1)},
              {16, d(2)},
              {24, d(0)},
              {32, point},
              {36, d(0)},
              {44, d(0)},
              {52, db}}},
            {"-0.004 dB",
             DigitReadout::LevelLayout(-0.004),
             {{0, minus},
              {8, blank},
              {16, blank},
              {24, d(0)},
              {32, point},
              {36, d(0)},
              {44, d(0)},
              {52, db}}},
            {"-5000 dB: the lowest it has digits for",
             DigitReadout::LevelLayout(-5000.0),
             {{0, minus},
              {8, d(9)},
              {16, d(9)},
              {24, d(9)},
              {32, point},
              {36, d(9)},
              {44, d(9)},
              {52, db}}},
            {"-inf dB", DigitReadout::LevelLayout(-kInf), dashesDb},
            {"no number dB", DigitReadout::LevelLayout(kNaN), dashesDb},
            {"0 dB", DigitReadout::LevelLayout(0.0), {}},
            {"zoom 16",
             DigitReadout::ZoomLayout(16),
             {{0, zoom}, {30, times}, {38, d(1)}, {46, d(6)}}},
            {"zoom 4",
             DigitReadout::ZoomLayout(4),
             {{0, zoom}, {30, times}, {38, d(4)}, {46, blank}}},
        };
        // The name tells which case failed. The first failure ends the test function, so later
        // cases and the drawing below are then not checked.
        for (const Case& c : cases)
            QVERIFY2(c.shown == c.expected, c.name);

        // Drawn: the glyphs at their places over the skin.
        DigitReadout readout(panel_.get(), layout::kFrequencyReadout.rect, skin_);
        // The layout of the first case, now as pixels: its first 4 lies at x 8.
        readout.ShowFrequency(440.0);
        const QImage image = readout.WorkImage();
        QVERIFY(SamePixels(image, QRect(8, 0, 8, 10), Image(d(4))));
        QVERIFY(SamePixels(image, QRect(52, 0, 18, 10), Image(hz)));
        // The unit ends at 52 + 18 = 70, and from there to x 78 the skin must be untouched. `from`
        // is {70, 0} because the cut skin has the same coordinates as the readout.
        QVERIFY(SamePixels(image, QRect(70, 0, 8, 10), readout.Cut(skin_).toImage(), {70, 0}));
        readout.Clear();
        QVERIFY(readout.WorkImage() == readout.Cut(skin_).toImage());
    }

    void theLevelMeterDrawsTheBarBelowTheMinimumMarkInactive()
    {
        LevelMeter meter(panel_.get());
        // A mark's row is its position minus 212: 218 - 212 = 6.
        meter.SetMarks(218, 258, 288); // rows 6, 46, 76
        const QImage active = Image(layout::kMeterActiveBarPicture);
        const QImage inactive = Image(layout::kMeterInactiveBarPicture);
        const QImage empty = Image(layout::kMeterEmptyPicture);
        // Returns an empty string when all pixels fit, otherwise the first one that does not. The
        // QCOMPARE at the call then prints that place and ends the test itself, which a check
        // macro inside the lambda could not do.
        const auto check = [&](double level, int barTop, int inactiveFrom) {
            const QImage image = meter.WorkImage();
            for (int row = 0; row < 112; ++row) {
                const bool mark = row == 6 || row == 46 || row == 76;
                for (int x = 1; x <= 5; ++x) {
                    // The order of the cases is the drawing order seen from the top: a mark hides
                    // the bar, and the bar hides the empty meter. The bar pictures are 5 pixels
                    // wide and lie at x 1, hence x - 1, while the empty picture covers the meter
                    // from x 0. The bar ends at row 110.
                    const QRgb expected = mark                        ? kTrace
                                          : row < barTop || row > 110 ? empty.pixel(x, row)
                                          : row >= inactiveFrom       ? inactive.pixel(x - 1, row)
                                                                      : active.pixel(x - 1, row);
                    if (image.pixel(x, row) != expected)
                        return QString("level %1: row %2 x %3").arg(level).arg(row).arg(x);
                }
            }
            return QString();
        };
        // -150 dB is row 76, the minimum mark: all of the bar inactive.
        meter.SetLevel(-150.0);
        // The bar starts one row below the row of its level, here 77. That is already under the
        // minimum mark, so no active row is left.
        QCOMPARE(check(-150.0, 77, 77), QString());
        meter.SetLevel(-50.0); // row 25
        // Rows 26 to 75 are active, row 76 is the mark, and rows 77 to 110 are inactive.
        QCOMPARE(check(-50.0, 26, 76), QString());
        // Silence and levels out of the meter's range draw no bar.
        for (double level : {-kInf, kNaN, 0.0, 3.0, -220.0, kInf}) {
            meter.SetLevel(level);
            // A bar top of 112 lies below the last row, so the check expects the empty picture
            // everywhere but on the marks.
            QCOMPARE(check(level, 112, 112), QString());
        }
        // A mark moved redraws at once with the last level.
        meter.SetLevel(-50.0);
        // The minimum mark goes from row 76 to 300 - 212 = 88. Row 80 was inactive under the old
        // mark and is now above the new one, so it must turn active without another SetLevel.
        meter.SetMarks(218, 258, 300);
        QCOMPARE(meter.WorkImage().pixel(3, 88), kTrace);
        QCOMPARE(meter.WorkImage().pixel(3, 80), active.pixel(2, 80));
    }

    // One row per note. The values of a row are streamed in the order in which the columns are
    // added here, and the test fetches them by these names, so a new column needs a change in all
    // three places.
    void theNoteDisplaysShowANote_data()
    {
        QTest::addColumn<int>("note");
        // 0 chooses the accidental automatically, 1 always takes the sharp and 2 always the flat.
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("style");
        // The letter, the accidental and the octave are picture numbers.
        QTest::addColumn<int>("letter");
        QTest::addColumn<int>("accidental");
        // The octave picture is 377 plus note / 12 - 1: for 70 that is 377 + 5 - 1 = 381. It is
        // the sounding octave, even where an ottava moves the note on the staff.
        QTest::addColumn<int>("octave");
        QTest::addColumn<QString>("frequency"); // digits and point as shown, _ for blank
        // Staff places counted upwards from 0, with sharps and flats on the place of their letter.
        // Place 0 is the A of note 33, and middle C is 16. An ottava moves the head by whole
        // octaves: 21 is drawn as 33, on place 0, and 108 two octaves down as 84, on place 30.
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("sign"); // 0 flat, 1 none, 2 sharp, -1 no head
        // White keys are 9 pixels wide, starting from note 21 at x 0: middle C is 23 white keys
        // further, at 23 * 9 = 207. A black key lies 5 pixels to the right of the white one before
        // it, so 61 is at 212.
        QTest::addColumn<int>("keyX");
        QTest::addColumn<int>("key"); // lit key picture, 0 none
        // 0 is no line, 1 8va bassa, 2 8va and 3 15va.
        QTest::addColumn<int>("ottava");

        const int flat = layout::kFlatPicture, none = layout::kNoAccidentalPicture,
                  sharp = layout::kSharpPicture, blankLetter = layout::kBlankLetterPicture,
                  blankOctave = layout::kOctaveBlankPicture;
        QTest::newRow("70 automatic: B flat")
            << 70 << 0 << 0 << 369 << flat << 381 << "_466.16" << 22 << 0 << 257 << 317 << 0;
        QTest::newRow("70 sharp always: A sharp")
            << 70 << 1 << 0 << 368 << sharp << 381 << "_466.16" << 21 << 2 << 257 << 317 << 0;
        QTest::newRow("70 flat always: B flat")
            << 70 << 2 << 0 << 369 << flat << 381 << "_466.16" << 22 << 0 << 257 << 317 << 0;
        QTest::newRow("61 flat always: D flat")
            << 61 << 2 << 0 << 371 << flat << 381 << "_277.18" << 17 << 0 << 212 << 317 << 0;
        // The German H has a letter picture of its own, but on the staff it is the same place 22
        // without a sign as any B.
        QTest::newRow("71 German: H")
            << 71 << 0 << 7 << 658 << none << 381 << "_493.88" << 22 << 1 << 261 << 329 << 0;
        // The name has no accidental, because the German B already means B flat. The staff still
        // needs its flat, so the sign stays 0.
        QTest::newRow("70 German automatic: B, German for B flat")
            << 70 << 0 << 7 << 369 << none << 381 << "_466.16" << 22 << 0 << 257 << 317 << 0;
        QTest::newRow("70 German sharp always: A sharp")
            << 70 << 1 << 7 << 656 << sharp << 381 << "_466.16" << 21 << 2 << 257 << 317 << 0;
        QTest::newRow("60 middle C")
            << 60 << 0 << 0 << 370 << none << 381 << "_261.63" << 16 << 1 << 207 << 321 << 0;
        QTest::newRow("21 the lowest A")
            << 21 << 0 << 1 << 547 << none << 377 << "__27.50" << 0 << 1 << 0 << 321 << 1;
        QTest::newRow("25 C sharp, 8va bassa")
            << 25 << 0 << 0 << 370 << sharp << 378 << "__34.65" << 2 << 2 << 23 << 317 << 1;
        QTest::newRow("32 flat always: A flat an octave up like its ottava")
            << 32 << 2 << 0 << 368 << flat << 378 << "__51.91" << 7 << 0 << 59 << 317 << 1;
        QTest::newRow("95 B, 8va")
            << 95 << 0 << 2 << 581 << none << 383 << "1975.53" << 29 << 1 << 387 << 329 << 2;
        QTest::newRow("101 F, 15va")
            << 101 << 0 << 0 << 373 << none << 384 << "2793.83" << 26 << 1 << 423 << 321 << 3;
        QTest::newRow("108 the top C")
            << 108 << 0 << 0 << 370 << none << 385 << "4186.01" << 30 << 1 << 459 << 455 << 3;
        // The note is 12543.85 Hz, and the readout has room for four whole digits. The other
        // displays show nothing for a note above 108.
        QTest::newRow("127: off the piano, its thousands wrapped")
            << 127 << 0 << 0 << blankLetter << none << blankOctave << "2543.85" << 0 << -1 << 0 << 0
            << 0;
    }

    // Runs once for each row above, with fresh displays each time.
    void theNoteDisplaysShowANote()
    {
        QFETCH(int, note);
        QFETCH(int, mode);
        QFETCH(int, style);
        QFETCH(int, letter);
        QFETCH(int, accidental);
        QFETCH(int, octave);
        QFETCH(QString, frequency);
        QFETCH(int, step);
        QFETCH(int, sign);
        QFETCH(int, keyX);
        QFETCH(int, key);
        QFETCH(int, ottava);

        NoteNameDisplay name(panel_.get(), skin_);
        // Style and mode are set before the note, so each picture comes from a single SetNote.
        // Changing them under a note that is already shown is not tested here.
        name.SetStyle(style);
        name.SetHalfNoteMode(mode);
        name.SetNote(note);
        QVERIFY(SamePixels(name.WorkImage(), QRect(0, 0, 32, 46), Image(letter)));
        QVERIFY(SamePixels(name.WorkImage(), QRect(32, 0, 16, 46), Image(accidental)));

        OctaveDigit digit(panel_.get(), skin_);
        digit.SetNote(note);
        QVERIFY(digit.WorkImage() == Image(octave));

        // Turns the picture numbers back into text, so that a failure prints readable digits. A
        // glyph that is neither blank, point nor digit is left out of the comparison.
        QString shown;
        for (const FrequencyReadout::Glyph& g : FrequencyReadout::Layout(note)) {
            const int digit = g.resource - layout::kFrequencyDigitPictures;
            if (g.resource == layout::kFrequencyBlankPicture)
                shown += '_';
            else if (g.resource == layout::kFrequencyPointPicture)
                shown += '.';
            else if (digit >= 0 && digit <= 9)
                shown += QChar('0' + digit);
        }
        QCOMPARE(shown, frequency);

        StaffNote staff(panel_.get(), skin_);
        staff.SetHalfNoteMode(mode);
        staff.SetNote(note);
        // The brackets around the place are needed: the macro would otherwise split its arguments
        // at the comma inside the braces.
        QCOMPARE(StaffNote::PlaceOf(note, mode), (StaffNote::Place{step, sign}));
        // One place is 4 pixels: place 22 puts the widget at y 147 - 88 = 59.
        QCOMPARE(staff.y(), 147 - 4 * step);

        QCOMPARE(KeyboardStrip::KeyOf(note), (KeyboardStrip::Key{keyX, key}));
        QCOMPARE(OttavaMark::Line(note), ottava);
    }

    void theStaffNoteIsDrawnOverTheStaffLines()
    {
        StaffNote staff(panel_.get(), skin_);
        staff.SetNote(71); // B4 on the treble staff's middle line
        const QImage image = staff.WorkImage();
        // The widget moves with its note, so its geometry has to be read after SetNote. The skin
        // covers the whole panel and can be cut with the same coordinates.
        const QImage under = skin_.toImage().copy(staff.geometry());
        // The head is the right half of the widget, 12 pixels wide from x 12; the left half is for
        // the sign.
        const QImage head = PictureFrame(layout::kStaffNotePicture, 2).toImage();
        // Where the head's picture is clear the staff shows; where it is solid, the head.
        int clear = 0, solid = 0;
        for (int y = 0; y < 22; ++y)
            for (int x = 0; x < 12; ++x) {
                // Partly transparent pixels are skipped, since their colour is a mix that neither
                // picture gives alone.
                const QRgb h = head.pixel(x, y);
                if (qAlpha(h) == 0) {
                    QCOMPARE(image.pixel(12 + x, y), under.pixel(12 + x, y));
                    ++clear;
                } else if (qAlpha(h) == 255) {
                    QCOMPARE(image.pixel(12 + x, y), h);
                    ++solid;
                }
            }
        // Without this the loop would also pass if the picture had no clear or no solid pixels,
        // and so compare nothing of that kind.
        QVERIFY(clear > 0 && solid > 0);
        // No sign for a white key: the staff under it.
        QVERIFY(SamePixels(image, QRect(0, 0, 12, 22), under));
    }

    // Note 0 and Clear() are two different states: note 0 draws the name's and the octave's blank
    // pictures, while Clear() puts the bare skin back.
    void noNoteAndAStopClearTheDisplaysAndTheSameNoteComesBack()
    {
        NoteNameDisplay name(panel_.get(), skin_);
        OctaveDigit digit(panel_.get(), skin_);
        FrequencyReadout frequency(panel_.get(), skin_);
        StaffNote staff(panel_.get(), skin_);
        OttavaMark ottava(panel_.get(), skin_);
        KeyboardStrip keyboard(panel_.get());
        const auto show = [&](int note) {
            name.SetNote(note);
            digit.SetNote(note);
            frequency.SetNote(note);
            staff.SetNote(note);
            ottava.SetNote(note);
            keyboard.SetNote(note);
        };
        const auto clear = [&] {
            name.Clear();
            digit.Clear();
            frequency.Clear();
            staff.Clear();
            ottava.Clear();
            keyboard.Clear();
        };
        show(25);
        // Kept to compare with the picture after the stop and restart below.
        const QImage lit = name.WorkImage();
        QCOMPARE(ottava.y(), 160);

        // Note 0: blank name and octave, white frequency, the bare staff at the lowest place,
        // no key lit, no ottava line.
        show(0);
        QVERIFY(
            SamePixels(name.WorkImage(), QRect(0, 0, 32, 46), Image(layout::kBlankLetterPicture)));
        QVERIFY(digit.WorkImage() == Image(layout::kOctaveBlankPicture));
        QVERIFY(frequency.WorkImage() == frequency.Cut(skin_).toImage());
        QCOMPARE(staff.y(), 147);
        QVERIFY(staff.WorkImage() == staff.Cut(skin_).toImage());
        QVERIFY(keyboard.WorkImage() == Image(layout::kKeyboardPicture));
        // Without a line the mark rests at y 15, while 8va bassa puts it at y 160.
        QCOMPARE(ottava.y(), 15);
        QVERIFY(ottava.WorkImage() == ottava.Cut(skin_).toImage());

        // A stop and a start with the same note: it shows again.
        show(25);
        // Clear has to forget the note as well as its picture. A display that took the following
        // 25 for the note it already shows would stay empty.
        clear();
        QVERIFY(name.WorkImage() == name.Cut(skin_).toImage());
        show(25);
        QVERIFY(name.WorkImage() == lit);
        QVERIFY(digit.WorkImage() == Image(layout::kOctaveDigitPictures + 1));
        // 25 is a C sharp drawn an octave up, on place 2.
        QCOMPARE(staff.y(), 147 - 4 * 2);
        QCOMPARE(ottava.y(), 160);
        const layout::OttavaLine& bassa = layout::kOttavaBassa;
        // Only a part of the picture is shown, so the comparison starts at that part's corner in
        // the picture and at 0, 0 in the widget.
        QVERIFY(SamePixels(ottava.WorkImage(), QRect(QPoint(0, 0), bassa.part.size()),
                           Image(bassa.picture), bassa.part.topLeft()));
        QVERIFY(keyboard.WorkImage() != Image(layout::kKeyboardPicture));
    }

    void theRangeBarFillsTheRangesWhiteKeys()
    {
        NoteRangeBar bar(panel_.get(), skin_);
        // The range is given in white keys, counted from 0 at the lowest one and 9 pixels each:
        // key 9 starts at 9 * 9 = 81, and key 51 ends at 52 * 9 = 468, beyond the last column
        // checked.
        bar.SetRange(9, 51);
        const QImage image = bar.WorkImage();
        const QRgb frame = qRgb(222, 247, 247), fill = qRgb(140, 190, 206);
        QCOMPARE(image.pixel(0, 3), frame); // the whole bar's frame
        QCOMPARE(image.pixel(40, 0), frame);
        // Inside the bar but left of the range, so the skin shows through.
        QCOMPARE(image.pixel(40, 3), bar.Cut(skin_).toImage().pixel(40, 3));
        QCOMPARE(image.pixel(81, 3), frame); // the range's frame from x 81 ...
        QCOMPARE(image.pixel(82, 3), fill);
        QCOMPARE(image.pixel(466, 3), fill); // ... to past the display's edge
        QCOMPARE(image.pixel(466, 0), frame);
        // The frame's lower edge; row 0 above is its upper one.
        QCOMPARE(image.pixel(200, 7), frame);
    }
};

// Creates the QApplication before the test object, which the widgets and pixmaps need.
QTEST_MAIN(DisplaysTest)
#include "DisplaysTest.moc"
