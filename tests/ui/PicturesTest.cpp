// The panel's pictures as the controls load them by resource number: every picture at its size
// with its frames, transparency where a control draws over the skin, and the places where the
// skins and the pictures cut or drawn over them must agree pixel for pixel.

#include "ui/Pictures.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPolygon>
#include <QRect>
#include <QRegion>

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace {

using cantalo::ui::FindPictureLayout;
using cantalo::ui::Picture;
using cantalo::ui::PictureFrame;
using cantalo::ui::PictureLayouts;

constexpr QRect Edges(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}

QImage Image(int resource)
{
    return Picture(resource).toImage().convertToFormat(QImage::Format_ARGB32);
}

struct Expected
{
    int resource;
    int width;
    int height;
    int frames;
    int frameWidth;
};

std::vector<Expected> ExpectedPictures()
{
    std::vector<Expected> list = {
        {715, 675, 343, 1, 675}, {714, 675, 343, 1, 675}, {345, 4, 10, 1, 4},
        {346, 8, 10, 1, 8},      {347, 8, 10, 1, 8},      {453, 8, 10, 1, 8},
        {451, 8, 10, 1, 8},      {333, 18, 10, 1, 18},    {332, 18, 10, 1, 18},
        {452, 30, 10, 1, 30},    {670, 7, 112, 1, 7},     {672, 5, 112, 1, 5},
        {669, 5, 112, 1, 5},     {671, 9, 15, 1, 9},      {4061, 9, 15, 1, 9},
        {667, 15, 9, 1, 15},     {712, 675, 22, 27, 25},  {711, 200, 22, 8, 25},
        {713, 1280, 79, 64, 20}, {741, 120, 12, 12, 10},  {579, 13, 11, 1, 13},
        {444, 32, 46, 1, 32},    {375, 16, 46, 1, 16},    {445, 16, 46, 1, 16},
        {376, 16, 46, 1, 16},    {386, 14, 20, 1, 14},    {366, 4, 15, 1, 4},
        {367, 12, 15, 1, 12},    {446, 8, 15, 1, 8},      {726, 49, 22, 4, 12},
        {720, 70, 14, 1, 70},    {722, 70, 14, 1, 70},    {723, 70, 14, 1, 70},
        {315, 467, 25, 1, 467},  {321, 9, 25, 1, 9},      {325, 9, 25, 1, 9},
        {329, 9, 25, 1, 9},      {455, 9, 25, 1, 9},      {317, 7, 25, 1, 7},
        {570, 150, 20, 1, 150},  {459, 500, 300, 1, 500}, {414, 32, 32, 1, 32},
    };
    const auto range = [&](int first, int last, int width, int height) {
        for (int r = first; r <= last; ++r) {
            list.push_back({r, width, height, 1, width});
        }
    };
    range(335, 344, 8, 10);  // readout digits
    range(356, 365, 8, 15);  // note frequency digits
    range(377, 385, 14, 20); // octave digits
    range(368, 374, 32, 46); // letters A to G
    range(547, 553, 32, 46); // La Si Do Re Mi Fa Sol
    for (int r : {587, 581, 585, 589, 591, 593, 580, 656, 658, 660, 662, 664, 666, 728}) {
        list.push_back({r, 32, 46, 1, 32});
    }
    // Japanese ra si do re mi fa so, i ro ha ni ho he to; Korean ra si do re mi pa sol, ga na
    // da ra ma ba sa.
    for (int r :
         {604,  632,  636,  640,  644,  648,  652,  606,  634,  638,  642,  646,  650,  654,
          4035, 4037, 4039, 4041, 4043, 4045, 4047, 4060, 4058, 4056, 4054, 4052, 4050, 596}) {
        list.push_back({r, 32, 46, 1, 32});
    }
    return list;
}

void PrintTo(const Expected& e, std::ostream* os)
{
    *os << "picture " << e.resource << " " << e.width << "x" << e.height << ", " << e.frames
        << " frames of " << e.frameWidth;
}

class PictureSizes : public testing::TestWithParam<Expected>
{};

TEST_P(PictureSizes, LoadsAtItsSizeWithItsFrames)
{
    const Expected e = GetParam();
    const auto* layout = FindPictureLayout(e.resource);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->width, e.width);
    EXPECT_EQ(layout->height, e.height);
    EXPECT_EQ(layout->frames, e.frames);
    EXPECT_EQ(layout->frameWidth, e.frameWidth);

    const QPixmap picture = Picture(e.resource);
    ASSERT_FALSE(picture.isNull()) << layout->file;
    EXPECT_EQ(picture.size(), QSize(e.width, e.height));

    for (int frame : {0, e.frames - 1}) {
        const QPixmap cut = PictureFrame(e.resource, frame);
        ASSERT_FALSE(cut.isNull()) << "frame " << frame;
        EXPECT_EQ(cut.size(), QSize(e.frameWidth, e.height));
    }
    EXPECT_TRUE(PictureFrame(e.resource, e.frames).isNull());
    EXPECT_TRUE(PictureFrame(e.resource, -1).isNull());
}

INSTANTIATE_TEST_SUITE_P(PicturesTest, PictureSizes, testing::ValuesIn(ExpectedPictures()),
                         [](const testing::TestParamInfo<Expected>& info) {
                             return "Resource" + std::to_string(info.param.resource);
                         });

TEST(PicturesTest, TableHoldsExactlyThePanelsPictures)
{
    EXPECT_EQ(PictureLayouts().size(), ExpectedPictures().size());
    for (const auto& layout : PictureLayouts()) {
        EXPECT_EQ(FindPictureLayout(layout.resource), &layout);
    }
}

TEST(PicturesTest, UnknownNumbersGiveNullPictures)
{
    // 484 and 485 are named beside the note frequency glyphs but nothing draws them.
    for (int resource : {0, -1, 484, 485, 100000}) {
        EXPECT_EQ(FindPictureLayout(resource), nullptr) << resource;
        EXPECT_TRUE(Picture(resource).isNull()) << resource;
        EXPECT_TRUE(PictureFrame(resource, 0).isNull()) << resource;
    }
}

TEST(PicturesTest, PicturesAreLoadedOnce)
{
    EXPECT_EQ(Picture(715).cacheKey(), Picture(715).cacheKey());
}

TEST(PicturesTest, SkinsAreOpaque)
{
    for (int skin : {715, 714}) {
        EXPECT_FALSE(Picture(skin).hasAlphaChannel()) << skin;
    }
}

// The levers draw their arrows over the skin: transparent around the arrow. The volume levers
// clip their window to the outline, so the arrow fills exactly that outline.
TEST(PicturesTest, VolumeLeverArrowsFillTheirOutline)
{
    const QRegion outline(
        QPolygon({QPoint(0, 7), QPoint(7, 0), QPoint(9, 0), QPoint(9, 15), QPoint(7, 14)}),
        Qt::WindingFill);
    for (int resource : {671, 4061}) {
        const QImage arrow = Image(resource);
        for (int y = 0; y < arrow.height(); ++y) {
            for (int x = 0; x < arrow.width(); ++x) {
                EXPECT_EQ(qAlpha(arrow.pixel(x, y)), outline.contains(QPoint(x, y)) ? 255 : 0)
                    << resource << " at " << x << "," << y;
            }
        }
    }
}

TEST(PicturesTest, NoteRangeArrowIsTransparentAroundItsPoint)
{
    const QImage arrow = Image(667);
    EXPECT_EQ(qAlpha(arrow.pixel(0, 8)), 0);
    EXPECT_EQ(qAlpha(arrow.pixel(14, 8)), 0);
    EXPECT_EQ(qAlpha(arrow.pixel(7, 8)), 255); // the point, over a key's edge
    EXPECT_EQ(qAlpha(arrow.pixel(7, 1)), 255);
}

// The staff lines run on through the staff note: only the signs and the head are opaque.
TEST(PicturesTest, StaffNoteIsTransparentAroundSignsAndHead)
{
    const QImage strip = Image(726);
    for (int cell = 0; cell < 4; ++cell) {
        EXPECT_EQ(qAlpha(strip.pixel(12 * cell, 0)), 0) << cell;
        EXPECT_EQ(qAlpha(strip.pixel(12 * cell + 11, 21)), 0) << cell;
    }
    for (int x = 36; x < 49; ++x) {
        for (int y = 0; y < 22; ++y) {
            ASSERT_EQ(qAlpha(strip.pixel(x, y)), 0) << "blank at " << x << "," << y;
        }
    }
    // The head's rim crosses row 11 at its left and right.
    EXPECT_GT(qAlpha(strip.pixel(25, 11)), 128);
    EXPECT_GT(qAlpha(strip.pixel(34, 11)), 128);
}

bool Uniform(const QImage& image, const QRect& area)
{
    const QRgb first = image.pixel(area.topLeft());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) != first) {
                return false;
            }
        }
    }
    return true;
}

// The levers take their background once, at their first place, and carry it along.
TEST(PicturesTest, SkinsAreOneColourUnderTheLevers)
{
    const struct
    {
        const char* name;
        QRect travel;
    } travels[] = {
        {"volume levers", Edges(586, 205, 595, 330)},
        {"note range levers", Edges(83, 291, 564, 300)},
    };
    for (int skin : {715, 714}) {
        const QImage image = Image(skin);
        for (const auto& t : travels) {
            EXPECT_TRUE(Uniform(image, t.travel)) << t.name << " on skin " << skin;
        }
    }
}

// The ottava mark takes its clean background at the upper place and shows it at the lower one.
TEST(PicturesTest, OttavaPlacesShowTheSameBackground)
{
    for (int skin : {715, 714}) {
        const QImage image = Image(skin);
        EXPECT_EQ(image.copy(Edges(135, 15, 204, 28)), image.copy(Edges(135, 160, 204, 173)))
            << skin;
    }
}

// Rectangles whose pictures are cut from both skins: buttons, lamps and the switch.
const std::vector<QRect>& StateRectangles()
{
    static const std::vector<QRect> rects = {
        Edges(23, 68, 87, 89),     Edges(56, 100, 73, 111),   Edges(56, 115, 75, 126),
        Edges(13, 203, 66, 213),   Edges(13, 214, 68, 223),   Edges(15, 224, 67, 234),
        Edges(13, 236, 65, 250),   Edges(341, 152, 378, 171), Edges(392, 153, 441, 170),
        Edges(448, 154, 493, 171), Edges(502, 132, 564, 166), Edges(541, 28, 556, 40),
        Edges(541, 40, 556, 53),   Edges(594, 112, 651, 129), Edges(595, 145, 645, 158),
        Edges(614, 203, 649, 215), Edges(614, 215, 653, 226), Edges(612, 314, 651, 331),
        Edges(640, 25, 661, 40),   Edges(7, 284, 28, 291),    Edges(18, 275, 27, 282),
        Edges(20, 266, 29, 273),   Edges(26, 260, 35, 267),   Edges(36, 258, 45, 265),
        Edges(46, 261, 55, 268),   Edges(54, 267, 63, 274),   Edges(55, 275, 64, 282),
        Edges(354, 59, 367, 74),   Edges(406, 59, 419, 74),   Edges(459, 59, 472, 74),
        Edges(506, 59, 519, 74),   Edges(594, 134, 607, 145), Edges(24, 94, 46, 148),
    };
    return rects;
}

TEST(PicturesTest, LitSkinDiffersOnlyInsideButtonsLampsAndSwitch)
{
    const QImage normal = Image(715);
    const QImage lit = Image(714);
    QRegion states;
    for (const QRect& r : StateRectangles()) {
        states += r;
    }
    for (int y = 0; y < normal.height(); ++y) {
        for (int x = 0; x < normal.width(); ++x) {
            if (!states.contains(QPoint(x, y))) {
                ASSERT_EQ(normal.pixel(x, y), lit.pixel(x, y)) << "at " << x << "," << y;
            }
        }
    }
    for (const QRect& r : StateRectangles()) {
        EXPECT_NE(normal.copy(r), lit.copy(r)) << "no lit state at " << r.x() << "," << r.y();
    }
}

// Zoom marks that overlap the zoom knob look the same whichever of the two is on top: where
// they share pixels, both skins and every knob frame agree.
TEST(PicturesTest, ZoomMarksAndKnobAgreeWhereTheyOverlap)
{
    const QRect knob = Edges(28, 267, 53, 289);
    const QImage normal = Image(715);
    const QImage lit = Image(714);
    const QImage frames = Image(711);
    int shared = 0;
    for (const QRect& mark : StateRectangles()) {
        const QRect overlap = mark.intersected(knob);
        for (int y = overlap.top(); y <= overlap.bottom(); ++y) {
            for (int x = overlap.left(); x <= overlap.right(); ++x) {
                ++shared;
                ASSERT_EQ(normal.pixel(x, y), lit.pixel(x, y)) << x << "," << y;
                for (int frame = 0; frame < 8; ++frame) {
                    ASSERT_EQ(frames.pixel(25 * frame + x - knob.left(), y - knob.top()),
                              normal.pixel(x, y))
                        << "frame " << frame << " at " << x << "," << y;
                }
            }
        }
    }
    EXPECT_EQ(shared, 6 + 7); // x2's right column, x16's bottom row
}

// Glyphs are copied over a clean copy of the skin: their ground is the skin's colour there.
TEST(PicturesTest, GlyphGroundsMatchTheSkinUnderTheirDisplays)
{
    const QImage skin = Image(715);
    const struct
    {
        int resource;
        QRect display;
    } cases[] = {
        {451, Edges(100, 210, 154, 220)}, // zoom readout
        {451, Edges(250, 210, 328, 220)}, // frequency readout
        {451, Edges(500, 210, 570, 220)}, // level readout
        {335, Edges(250, 210, 328, 220)}, {452, Edges(100, 210, 154, 220)},
        {741, Edges(517, 34, 537, 45)}, // octave readout
        {444, Edges(229, 47, 277, 93)}, // note name
        {368, Edges(229, 47, 277, 93)},   {445, Edges(229, 47, 277, 93)},
        {386, Edges(285, 70, 299, 90)},  // octave digit
        {446, Edges(240, 96, 306, 111)}, // note frequency
        {720, Edges(135, 15, 204, 28)},  // ottava
    };
    for (const auto& c : cases) {
        const QImage glyph = Image(c.resource);
        const QRgb ground = glyph.pixel(0, 0);
        EXPECT_TRUE(Uniform(skin, c.display)) << c.resource;
        EXPECT_EQ(ground, skin.pixel(c.display.topLeft())) << c.resource;
    }
}

// The syllables of each naming style, A to G, as the note display loads them.
struct NamingStyle
{
    const char* name;
    std::array<int, 7> degrees;
};
constexpr NamingStyle kNamingStyles[] = {
    {"Note Key", {368, 369, 370, 371, 372, 373, 374}},
    {"Solfeggio", {547, 548, 549, 550, 551, 552, 553}},
    {"Solfege", {587, 581, 585, 589, 591, 593, 580}},
    {"Japanese Do Re Mi", {604, 632, 636, 640, 644, 648, 652}},
    {"Japanese Ha Ni Ho", {606, 634, 638, 642, 646, 650, 654}},
    {"Korean Do Re Mi", {4035, 4037, 4039, 4041, 4043, 4045, 4047}},
    {"Korean Da La Ma", {4060, 4058, 4056, 4054, 4052, 4050, 596}},
    {"Deutsch", {656, 658, 660, 662, 664, 666, 728}},
};

// Pixels darker than half way from paper to ink.
QRect InkBox(const QImage& glyph)
{
    QRect box;
    for (int y = 0; y < glyph.height(); ++y) {
        for (int x = 0; x < glyph.width(); ++x) {
            if (qGray(glyph.pixel(x, y)) < 128) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

// Every syllable has ink, on the paper of the blank letter, and keeps a column of paper on both
// sides so that the sharp or flat beside it never touches it. A style whose font is missing
// draws the same box for every syllable; its syllables must all differ.
TEST(PicturesTest, SyllablesAreDistinctAndClearOfTheSignBesideThem)
{
    const QRgb paper = Image(444).pixel(0, 0);
    for (const NamingStyle& style : kNamingStyles) {
        for (std::size_t i = 0; i < style.degrees.size(); ++i) {
            const int resource = style.degrees[i];
            const QImage glyph = Image(resource);
            const QRect ink = InkBox(glyph);
            ASSERT_FALSE(ink.isEmpty()) << style.name << " " << resource;
            EXPECT_GE(ink.left(), 1) << style.name << " " << resource;
            EXPECT_LE(ink.right(), 30) << style.name << " " << resource;
            for (const QPoint corner :
                 {QPoint(0, 0), QPoint(31, 0), QPoint(0, 45), QPoint(31, 45)}) {
                EXPECT_EQ(glyph.pixel(corner), paper) << style.name << " " << resource;
            }
            for (std::size_t j = 0; j < i; ++j) {
                EXPECT_NE(glyph, Image(style.degrees[j]))
                    << style.name << " " << resource << " and " << style.degrees[j];
            }
        }
    }
}

// Every style fills the rows the Note Key capitals fill, within a few pixels, so that switching
// styles does not make the name jump or shrink.
TEST(PicturesTest, SyllablesOfEveryStyleStandInTheSameRows)
{
    const auto rows = [](const NamingStyle& style) {
        QRect all;
        for (int resource : style.degrees) {
            all |= InkBox(Image(resource));
        }
        return all;
    };
    const QRect capitals = rows(kNamingStyles[0]);
    for (const NamingStyle& style : kNamingStyles) {
        const QRect ink = rows(style);
        EXPECT_NEAR(ink.bottom(), capitals.bottom(), 2) << style.name;
        EXPECT_NEAR(ink.center().y(), capitals.center().y(), 6) << style.name;
    }
}

// The cursor points with the top of its index finger: the hot spot is on the finger's rim and
// nothing of the hand is above it.
TEST(PicturesTest, HandCursorPointsWithItsFingertip)
{
    const QCursor cursor = cantalo::ui::HandCursor();
    const QPoint hot = cursor.hotSpot();
    const QImage hand = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(hand.size(), QSize(32, 32));
    EXPECT_GT(qAlpha(hand.pixel(hot)), 128);
    EXPECT_GT(qAlpha(hand.pixel(hot.x(), hot.y() + 3)), 250); // inside the finger
    for (int y = 0; y < hot.y(); ++y) {
        for (int x = 0; x < hand.width(); ++x) {
            EXPECT_EQ(qAlpha(hand.pixel(x, y)), 0) << "above the fingertip at " << x << "," << y;
        }
    }
    EXPECT_EQ(qAlpha(hand.pixel(0, 31)), 0);
    EXPECT_EQ(qAlpha(hand.pixel(31, 31)), 0);
}

// The icon has a picture of every size a desktop asks for, transparent in its corners.
TEST(PicturesTest, AppIconComesInEveryDesktopSize)
{
    const QIcon icon = cantalo::ui::AppIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
        const QImage image =
            icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(size, size)) << size;
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << size;
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255) << size;
    }
}

// The tips heading sits in the dialog's white frame.
TEST(PicturesTest, TipHeadingIsOnWhite)
{
    const QImage heading = Image(570);
    for (const QPoint at : {QPoint(0, 0), QPoint(149, 0), QPoint(149, 19), QPoint(0, 19)}) {
        EXPECT_EQ(heading.pixel(at), qRgb(255, 255, 255));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
