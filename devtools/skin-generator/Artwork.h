#pragma once
// Every picture of the panel by resource number, drawn in memory. Each Draw function adds the
// pictures of one group; DrawArtwork draws them all in the order their dependencies need: the
// skins carry the keyboard and the empty meter, and the knob frames and the noise-print lamp
// are drawn over the bare skin they sit on.

#include <QImage>

#include <map>

namespace cantalo::skin {

using Artwork = std::map<int, QImage>;

// Pictures outside the panel.
inline constexpr int kTipHeading = 570;
inline constexpr int kAboutPicture = 459;

void DrawReadoutGlyphs(Artwork& art);
void DrawNoteGlyphs(Artwork& art);
void DrawStaffPictures(Artwork& art);
void DrawKeyboard(Artwork& art);
void DrawMeterPictures(Artwork& art);
void DrawLeverArrows(Artwork& art);
void DrawOctaveWheel(Artwork& art);
void DrawDialogPictures(Artwork& art);
void DrawHandCursor(Artwork& art);

// The face with everything that does not change with a control's state (needs 315 and 670).
QImage DrawSkinBase(Artwork& art);
// The normal and the lit skin: the base with every button, lamp and the switch in its state.
void DrawSkins(Artwork& art, const QImage& base);
// Knob and input slider frames and the capturing lamp, drawn over the base.
void DrawKnobFrames(Artwork& art, const QImage& base);
void DrawNoisePrintLamp(Artwork& art, const QImage& base);

Artwork DrawArtwork();

// An empty picture: opaque in the face colour, or transparent for pictures drawn over the skin.
QImage NewPicture(int width, int height, bool transparent = false);

} // namespace cantalo::skin
