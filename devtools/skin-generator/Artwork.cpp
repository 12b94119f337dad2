/*
 * Fills one map of pictures step by step: later steps read earlier results back out of it, and the
 * finished skins get their starting knob and slider frames last.
 */
#include "Artwork.h"

#include "ui/PanelLayout.h"
#include "ui/PictureLayout.h"

#include <QPainter>

namespace cantalo::skin {

namespace layout = ui::layout;

namespace {

// Values the skins show under the knobs and the slider before the panel sets them.
constexpr int kOnsetKnobDefault = 13;
constexpr int kZoomKnobDefault = 0;
constexpr int kInputLevelDefault = 40;

// The strip holds its frames side by side, each as wide as rect, so frame 13 of a 25-pixel knob
// starts at column 325.
void PlaceFrame(QImage& skin, const QImage& strip, const QRect& rect, int frame)
{
    QPainter(&skin).drawImage(rect.topLeft(),
                              strip.copy(frame * rect.width(), 0, rect.width(), rect.height()));
}

} // namespace

Artwork DrawArtwork()
{
    Artwork art;
    DrawReadoutGlyphs(art);
    DrawNoteGlyphs(art);
    DrawStaffPictures(art);
    DrawKeyboard(art);
    DrawMeterPictures(art);
    DrawLeverArrows(art);
    DrawOctaveWheel(art);
    // The about picture fetches the keyboard with art.at, which throws if the keyboard is not in
    // the map yet.
    DrawDialogPictures(art);
    DrawHandCursor(art);

    const QImage base = DrawSkinBase(art);
    DrawKnobFrames(art, base);
    DrawNoisePrintLamp(art, base);
    DrawSkins(art, base);

    // Comes after DrawSkins: operator[] would quietly insert a null image for a skin that is not
    // there.
    for (const int skin : {ui::kNormalSkin, ui::kLitSkin}) {
        QImage& image = art[skin];
        PlaceFrame(image, art.at(layout::kOnsetKnobPicture), layout::kOnsetKnob.rect,
                   kOnsetKnobDefault);
        PlaceFrame(image, art.at(layout::kZoomKnobPicture), layout::kZoomKnob.rect,
                   kZoomKnobDefault);
        PlaceFrame(image, art.at(layout::kInputLeverPicture), layout::kInputLever.rect,
                   kInputLevelDefault);
    }
    return art;
}

} // namespace cantalo::skin
