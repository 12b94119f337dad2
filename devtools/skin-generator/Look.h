#pragma once
// The panel's look shared by every picture the generator draws: the palette, the label font,
// the small pixel fonts of the printed scales and the screens, and the drawing of keycaps,
// lamps and recesses. Drawing never fails; a missing font is reported by CheckFonts.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <QString>

namespace cantalo::skin {

// Panel face and its engraving.
inline const QColor kFace{46, 48, 52};
inline const QColor kFaceShadow{22, 23, 25};
inline const QColor kFaceHighlight{78, 81, 86};
inline const QColor kBed{31, 32, 35}; // recessed plates the levers slide on, one flat colour
inline const QColor kLabel{200, 204, 208};
inline const QColor kLabelDim{128, 133, 139};
inline const QColor kScrew{96, 99, 104};

// Lit parts glow yellow.
inline const QColor kLit{255, 208, 64};
inline const QColor kLitBright{255, 238, 150};
inline const QColor kLitDeep{214, 150, 22};
inline const QColor kLitInk{58, 40, 4};

// Keycaps.
inline const QColor kCapTop{78, 81, 87};
inline const QColor kCapBottom{55, 57, 62};
inline const QColor kCapEdge{16, 17, 19};
inline const QColor kCapLabel{222, 224, 227};

// Screens: the scope, the readouts and the octave window.
inline const QColor kScreen{11, 22, 26};
inline const QColor kScreenGrid{26, 46, 52};
inline const QColor kScreenLegend{62, 104, 110};
inline const QColor kTrace{216, 239, 239};

// The white staff card and the text windows.
inline const QColor kPaper{255, 255, 255};
inline const QColor kInk{28, 30, 34};
inline const QColor kStaffLine{72, 74, 80};

// Meters and markers.
inline const QColor kMeterSlot{14, 18, 20};
inline const QColor kBendMarker{196, 0, 38};
inline const QColor kVolumeMarker{89, 132, 189};
inline const QColor kRangeFrame{222, 247, 247};
inline const QColor kRangeFill{140, 190, 206};

// Family of every label; fonts-dejavu-core and fonts-dejavu-extra (its condensed faces).
inline constexpr const char* kLabelFamily = "DejaVu Sans";
// Clefs, brace and ottava numerals; fonts-freefont-ttf.
inline constexpr const char* kMusicFamily = "FreeSerif";
// Katakana and hangul syllables; fonts-noto-cjk.
inline constexpr const char* kJapaneseFamily = "Noto Sans CJK JP";
inline constexpr const char* kKoreanFamily = "Noto Sans CJK KR";

// False, with the reason on stderr, when a font the pictures need is not installed.
bool CheckFonts();

// Bold, semi-condensed label font at a pixel size, hinted for crisp small caps, with whole-pixel
// letter spacing.
QFont LabelFont(int pixelSize, double spacing = 1.0);

// Draws text (lines split at '\n') centred or aligned in box, baseline placed on whole pixels;
// text too wide for the box is set tighter, then smaller.
void DrawLabel(QPainter& p, const QRect& box, const QString& text, int pixelSize,
               const QColor& colour, Qt::Alignment align = Qt::AlignCenter, int lineGap = 2,
               double startSpacing = 1.0);

// Width of a label in pixels.
int LabelWidth(const QString& text, int pixelSize, double spacing = 1.0);

// 3 by 5 pixel font for the tiny printed scales (digits, A, U, T, O, and '-').
void DrawTinyText(QImage& image, int x, int y, const QString& text, const QColor& colour);
int TinyTextWidth(const QString& text);

// 5 by 7 dot font of the screens, with a faint glow around the dots (kept inside clip).
void DrawDotText(QImage& image, int x, int y, const QString& text, const QColor& colour,
                 const QColor& background, const QRect& clip);
int DotTextWidth(const QString& text);

// A recess cut into the face around (outside) rect: shadow above and left, light below and right.
void DrawRecess(QPainter& p, const QRect& rect, int depth = 1);

// A keycap filling rect, unlit (dark, light label) or lit (glowing yellow, dark label).
void DrawKeycap(QPainter& p, const QRect& rect, const QString& label, bool lit, int pixelSize = 7,
                double spacing = 1.0);

// A round lamp centred in rect with the given diameter.
void DrawLamp(QPainter& p, const QRectF& rect, double diameter, const QColor& litColour, bool lit);

// The outline of text in a font, stretched to fill the box, or scaled to a height with its
// top left corner at topLeft.
QPainterPath GlyphPath(const QString& text, const QString& family, const QRectF& into);
QPainterPath GlyphPathByHeight(const QString& text, const QString& family, QPointF topLeft,
                               double height);

// A round screw head.
void DrawScrew(QPainter& p, QPointF centre);

// Blends colour a toward b by t (0..1).
QColor Mix(const QColor& a, const QColor& b, double t);

} // namespace cantalo::skin
