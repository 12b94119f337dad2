// The panel's pictures as the controls load them by resource number: every picture at its size
// with its frames, transparency where a control draws over the skin, and the places where the
// skins and the pictures cut or drawn over them must agree pixel for pixel.

#include "ui/Pictures.h"
#include "ui/PanelLayout.h"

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
using cantalo::ui::kLitSkin;
using cantalo::ui::kNormalSkin;
using cantalo::ui::Picture;
using cantalo::ui::PictureFrame;
using cantalo::ui::PictureLayouts;
namespace layout = cantalo::ui::layout;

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
    EXPECT_EQ(Picture(kNormalSkin).cacheKey(), Picture(kNormalSkin).cacheKey());
}

TEST(PicturesTest, SkinsAreOpaque)
{
    for (int skin : {kNormalSkin, kLitSkin}) {
        EXPECT_FALSE(Picture(skin).hasAlphaChannel()) << skin;
    }
}

// The levers draw their arrows over the skin: transparent around the arrow. The volume levers
// clip their window to the outline, so the arrow fills exactly that outline.
TEST(PicturesTest, VolumeLeverArrowsFillTheirOutline)
{
    const auto& points = layout::kVolumeLeverOutline;
    const QRegion outline(QPolygon(QList<QPoint>(points.begin(), points.end())), Qt::WindingFill);
    for (int resource : {layout::kVolumeLeverPicture, layout::kOnsetLeverPicture}) {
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
    const QImage arrow = Image(layout::kNoteLeverPicture);
    const int tip = layout::kNoteLeverTip;
    EXPECT_EQ(qAlpha(arrow.pixel(0, 8)), 0);
    EXPECT_EQ(qAlpha(arrow.pixel(14, 8)), 0);
    EXPECT_EQ(qAlpha(arrow.pixel(tip, 8)), 255); // the point, over a key's edge
    EXPECT_EQ(qAlpha(arrow.pixel(tip, 1)), 255);
}

// The staff lines run on through the staff note: only the signs and the head are opaque.
TEST(PicturesTest, StaffNoteIsTransparentAroundSignsAndHead)
{
    const QImage strip = Image(layout::kStaffNotePicture);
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
    for (int skin : {kNormalSkin, kLitSkin}) {
        const QImage image = Image(skin);
        for (const auto* travel : {&layout::kVolumeLeverTravel, &layout::kNoteLeverTravel}) {
            EXPECT_TRUE(Uniform(image, travel->rect)) << travel->name << " on skin " << skin;
        }
    }
}

// The ottava mark takes its clean background at the upper place and shows it at the lower one.
TEST(PicturesTest, OttavaPlacesShowTheSameBackground)
{
    for (int skin : {kNormalSkin, kLitSkin}) {
        const QImage image = Image(skin);
        EXPECT_EQ(image.copy(layout::kOttavaHigh.rect), image.copy(layout::kOttavaLow.rect))
            << skin;
    }
}

// Rectangles whose pictures are cut from both skins: buttons, lamps and the switch.
std::vector<QRect> StateRectangles()
{
    std::vector<QRect> rects;
    for (const layout::Control* button : layout::kButtons) {
        rects.push_back(button->rect);
    }
    for (const layout::Control* lamp : layout::kLamps) {
        rects.push_back(lamp->rect);
    }
    rects.push_back(layout::kPowerSwitch.rect);
    return rects;
}

TEST(PicturesTest, LitSkinDiffersOnlyInsideButtonsLampsAndSwitch)
{
    const QImage normal = Image(kNormalSkin);
    const QImage lit = Image(kLitSkin);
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
    const QRect knob = layout::kZoomKnob.rect;
    const QImage normal = Image(kNormalSkin);
    const QImage lit = Image(kLitSkin);
    const QImage frames = Image(layout::kZoomKnobPicture);
    int shared = 0;
    for (const QRect& mark : StateRectangles()) {
        const QRect overlap = mark.intersected(knob);
        for (int y = overlap.top(); y <= overlap.bottom(); ++y) {
            for (int x = overlap.left(); x <= overlap.right(); ++x) {
                ++shared;
                ASSERT_EQ(normal.pixel(x, y), lit.pixel(x, y)) << x << "," << y;
                for (int frame = 0; frame < layout::kZoomKnobPositions; ++frame) {
                    ASSERT_EQ(frames.pixel(knob.width() * frame + x - knob.left(), y - knob.top()),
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
    const QImage skin = Image(kNormalSkin);
    const struct
    {
        int resource;
        const layout::Control* display;
    } cases[] = {
        {layout::kReadoutBlankPicture, &layout::kZoomReadout},
        {layout::kReadoutBlankPicture, &layout::kFrequencyReadout},
        {layout::kReadoutBlankPicture, &layout::kLevelReadout},
        {layout::kReadoutDigitPictures, &layout::kFrequencyReadout},
        {layout::kReadoutZoomPicture, &layout::kZoomReadout},
        {layout::kOctaveWheelPicture, &layout::kOctaveWheel},
        {layout::kBlankLetterPicture, &layout::kNoteName},
        {layout::kLetterPictures[0][0], &layout::kNoteName},
        {layout::kNoAccidentalPicture, &layout::kNoteName},
        {layout::kOctaveBlankPicture, &layout::kNoteOctave},
        {layout::kFrequencyBlankPicture, &layout::kNoteFrequency},
        {layout::kOttava15va.picture, &layout::kOttavaHigh},
    };
    for (const auto& c : cases) {
        const QImage glyph = Image(c.resource);
        const QRgb ground = glyph.pixel(0, 0);
        EXPECT_TRUE(Uniform(skin, c.display->rect)) << c.resource << " " << c.display->name;
        EXPECT_EQ(ground, skin.pixel(c.display->rect.topLeft())) << c.resource;
    }
}

// The syllables of each naming style, A to G, as the note display loads them.
struct NamingStyle
{
    const char* name;
    std::array<int, 7> degrees;
};
std::vector<NamingStyle> NamingStyles()
{
    constexpr const char* kNames[] = {
        "Note Key",          "Solfeggio",       "Solfege",         "Japanese Do Re Mi",
        "Japanese Ha Ni Ho", "Korean Do Re Mi", "Korean Da La Ma", "Deutsch"};
    static_assert(std::size(kNames) == layout::kLetterPictures.size());
    std::vector<NamingStyle> styles;
    for (std::size_t i = 0; i < layout::kLetterPictures.size(); ++i) {
        styles.push_back({kNames[i], layout::kLetterPictures[i]});
    }
    return styles;
}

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
    const QRgb paper = Image(layout::kBlankLetterPicture).pixel(0, 0);
    for (const NamingStyle& style : NamingStyles()) {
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
    const std::vector<NamingStyle> styles = NamingStyles();
    const QRect capitals = rows(styles[0]);
    for (const NamingStyle& style : styles) {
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
