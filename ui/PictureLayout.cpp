#include "ui/PictureLayout.h"

#include <algorithm>
#include <array>

#include "ui/PanelLayout.h"

namespace cantalo::ui {
namespace {

// Single pictures, opaque.
constexpr PictureLayout Single(int resource, const char* file, int width, int height)
{
    return {resource, file, width, height, 1, width, false};
}

// Frames of equal width side by side.
constexpr PictureLayout Strip(int resource, const char* file, int frames, int frameWidth,
                              int height, int width = 0)
{
    return {resource,   file, width > 0 ? width : frames * frameWidth, height, frames,
            frameWidth, false};
}

// Arrows drawn over the skin with black as the transparent colour.
constexpr PictureLayout Keyed(int resource, const char* file, int width, int height)
{
    return {resource, file, width, height, 1, width, true};
}

// Glyphs stand as high as the displays that show them.
constexpr int kReadoutHeight = layout::kFrequencyReadout.rect.height();
constexpr int kLetterHeight = layout::kNoteName.rect.height();
constexpr int kAccidentalWidth = layout::kNoteName.rect.width() - layout::kLetterWidth;
constexpr QSize kOctaveDigit = layout::kNoteOctave.rect.size();
constexpr int kFrequencyHeight = layout::kNoteFrequency.rect.height();
constexpr int kKeyHeight = layout::kKeyboard.rect.height();
constexpr int kMeterRows = layout::kLevelMeter.rect.height();

// The letter of degree `degree` (0 for A) of naming style `style`.
constexpr PictureLayout Letter(int style, int degree, const char* file)
{
    const auto& letters = layout::kLetterPictures[static_cast<std::size_t>(style)];
    return Single(letters[static_cast<std::size_t>(degree)], file, layout::kLetterWidth,
                  kLetterHeight);
}

// The knobs and the input slider: a frame of the control's size for each position.
constexpr PictureLayout Frames(int resource, const char* file, int positions, const QRect& rect)
{
    return Strip(resource, file, positions, rect.width(), rect.height());
}

constexpr std::array kPictures = {
    // The panel skins: everything unlit and the switch at ON; everything lit and the switch at
    // OFF. Controls cut their lit and unlit pictures from these at their own rectangles.
    Single(kNormalSkin, "715-skin-normal.png", layout::kWidth, layout::kHeight),
    Single(kLitSkin, "714-skin-lit.png", layout::kWidth, layout::kHeight),

    // Digit readouts of the input display, as high as the readouts, on the screen's colour.
    Single(layout::kReadoutDigitPictures + 0, "335-readout-0.png", 8, kReadoutHeight),
    Single(layout::kReadoutDigitPictures + 1, "336-readout-1.png", 8, kReadoutHeight),
    Single(layout::kReadoutDigitPictures + 2, "337-readout-2.png", 8, kReadoutHeight),
    Single(layout::kReadoutDigitPictures + 3, "338-readout-3.png", 8, kReadoutHeight),
    Single(layout::kReadoutDigitPictures + 4, "339-readout-4.png", 8, kReadoutHeight),
    Single(layout::kReadoutDigitPictures + 5, "340-readout-5.png", 8, kReadoutHeight),
    Single(layout::kReadoutDigitPictures + 6, "341-readout-6.png", 8, kReadoutHeight),
    Single(layout::kReadoutDigitPictures + 7, "342-readout-7.png", 8, kReadoutHeight),
    Single(layout::kReadoutDigitPictures + 8, "343-readout-8.png", 8, kReadoutHeight),
    Single(layout::kReadoutDigitPictures + 9, "344-readout-9.png", 8, kReadoutHeight),
    Single(layout::kReadoutPointPicture, "345-readout-point.png", 4, kReadoutHeight),
    Single(layout::kReadoutMinusPicture, "346-readout-minus.png", 8, kReadoutHeight),
    Single(layout::kReadoutPlusPicture, "347-readout-plus.png", 8, kReadoutHeight),
    Single(layout::kReadoutTimesPicture, "453-readout-x.png", 8, kReadoutHeight),
    Single(layout::kReadoutBlankPicture, "451-readout-blank.png", 8, kReadoutHeight),
    Single(layout::kReadoutHertzPicture, "333-readout-hz.png", 18, kReadoutHeight),
    Single(layout::kReadoutDecibelsPicture, "332-readout-db.png", 18, kReadoutHeight),
    Single(layout::kReadoutZoomPicture, "452-readout-zoom.png", 30, kReadoutHeight),

    // Level meter: the empty meter and the bar colours above and at or below the minimum mark.
    // The bars are as high as the meter and the same in every row, so copying the meter's rows
    // from them, stretching or tiling them all look alike.
    Single(layout::kMeterEmptyPicture, "670-meter-empty.png", layout::kLevelMeter.rect.width(),
           kMeterRows),
    Single(layout::kMeterActiveBarPicture, "672-meter-bar-active.png", 5, kMeterRows),
    Single(layout::kMeterInactiveBarPicture, "669-meter-bar-inactive.png", 5, kMeterRows),

    // Levers that move over the skin: the volume levers point left at the meter, the note-range
    // levers point down at the keyboard.
    Keyed(layout::kVolumeLeverPicture, "671-lever-volume.png", layout::kVolumeLeverSize.width(),
          layout::kVolumeLeverSize.height()),
    Keyed(layout::kOnsetLeverPicture, "4061-lever-onset.png", layout::kVolumeLeverSize.width(),
          layout::kVolumeLeverSize.height()),
    Keyed(layout::kNoteLeverPicture, "667-lever-note-range.png", layout::kNoteLeverSize.width(),
          layout::kNoteLeverSize.height()),

    // Knobs and the input slider, one frame per value, drawn over the skin they sit on.
    Frames(layout::kOnsetKnobPicture, "712-knob-onset.png", layout::kOnsetKnobPositions,
           layout::kOnsetKnob.rect),
    Frames(layout::kZoomKnobPicture, "711-knob-zoom.png", layout::kZoomKnobPositions,
           layout::kZoomKnob.rect),
    Frames(layout::kInputLeverPicture, "713-lever-input.png", layout::kInputLeverPositions,
           layout::kInputLever.rect),

    // Octave readout: digits 0 to 9, then the plus and the minus sign, 10 by 12 each.
    Strip(layout::kOctaveWheelPicture, "741-octave-wheel.png", 12, 10, 12),

    // The noise-print lamp while a capture runs.
    Single(layout::kNoisePrintCapturingPicture, "579-led-noise-print.png",
           layout::kNoisePrintLamp.rect.width(), layout::kNoisePrintLamp.rect.height()),

    // Note names on the white staff card: the blank letter, then the seven degrees A to G of
    // each naming style.
    Single(layout::kBlankLetterPicture, "444-letter-blank.png", layout::kLetterWidth,
           kLetterHeight),
    Letter(0, 0, "368-letter-key-a.png"),
    Letter(0, 1, "369-letter-key-b.png"),
    Letter(0, 2, "370-letter-key-c.png"),
    Letter(0, 3, "371-letter-key-d.png"),
    Letter(0, 4, "372-letter-key-e.png"),
    Letter(0, 5, "373-letter-key-f.png"),
    Letter(0, 6, "374-letter-key-g.png"),
    Letter(1, 0, "547-letter-solfeggio-la.png"),
    Letter(1, 1, "548-letter-solfeggio-si.png"),
    Letter(1, 2, "549-letter-solfeggio-do.png"),
    Letter(1, 3, "550-letter-solfeggio-re.png"),
    Letter(1, 4, "551-letter-solfeggio-mi.png"),
    Letter(1, 5, "552-letter-solfeggio-fa.png"),
    Letter(1, 6, "553-letter-solfeggio-sol.png"),
    Letter(2, 0, "587-letter-solfege-la.png"),
    Letter(2, 1, "581-letter-solfege-ti.png"),
    Letter(2, 2, "585-letter-solfege-do.png"),
    Letter(2, 3, "589-letter-solfege-re.png"),
    Letter(2, 4, "591-letter-solfege-mi.png"),
    Letter(2, 5, "593-letter-solfege-fa.png"),
    Letter(2, 6, "580-letter-solfege-so.png"),
    Letter(7, 0, "656-letter-deutsch-a.png"),
    Letter(7, 1, "658-letter-deutsch-h.png"),
    Letter(7, 2, "660-letter-deutsch-c.png"),
    Letter(7, 3, "662-letter-deutsch-d.png"),
    Letter(7, 4, "664-letter-deutsch-e.png"),
    Letter(7, 5, "666-letter-deutsch-f.png"),
    Letter(7, 6, "728-letter-deutsch-g.png"),
    Letter(3, 0, "604-letter-japanese-doremi-ra.png"),
    Letter(3, 1, "632-letter-japanese-doremi-si.png"),
    Letter(3, 2, "636-letter-japanese-doremi-do.png"),
    Letter(3, 3, "640-letter-japanese-doremi-re.png"),
    Letter(3, 4, "644-letter-japanese-doremi-mi.png"),
    Letter(3, 5, "648-letter-japanese-doremi-fa.png"),
    Letter(3, 6, "652-letter-japanese-doremi-so.png"),
    Letter(4, 0, "606-letter-japanese-iroha-i.png"),
    Letter(4, 1, "634-letter-japanese-iroha-ro.png"),
    Letter(4, 2, "638-letter-japanese-iroha-ha.png"),
    Letter(4, 3, "642-letter-japanese-iroha-ni.png"),
    Letter(4, 4, "646-letter-japanese-iroha-ho.png"),
    Letter(4, 5, "650-letter-japanese-iroha-he.png"),
    Letter(4, 6, "654-letter-japanese-iroha-to.png"),
    Letter(5, 0, "4035-letter-korean-doremi-ra.png"),
    Letter(5, 1, "4037-letter-korean-doremi-si.png"),
    Letter(5, 2, "4039-letter-korean-doremi-do.png"),
    Letter(5, 3, "4041-letter-korean-doremi-re.png"),
    Letter(5, 4, "4043-letter-korean-doremi-mi.png"),
    Letter(5, 5, "4045-letter-korean-doremi-pa.png"),
    Letter(5, 6, "4047-letter-korean-doremi-sol.png"),
    Letter(6, 0, "4060-letter-korean-dalama-ga.png"),
    Letter(6, 1, "4058-letter-korean-dalama-na.png"),
    Letter(6, 2, "4056-letter-korean-dalama-da.png"),
    Letter(6, 3, "4054-letter-korean-dalama-ra.png"),
    Letter(6, 4, "4052-letter-korean-dalama-ma.png"),
    Letter(6, 5, "4050-letter-korean-dalama-ba.png"),
    Letter(6, 6, "596-letter-korean-dalama-sa.png"),

    // Accidentals beside the letter: flat, blank, sharp.
    Single(layout::kFlatPicture, "375-accidental-flat.png", kAccidentalWidth, kLetterHeight),
    Single(layout::kNoAccidentalPicture, "445-accidental-blank.png", kAccidentalWidth,
           kLetterHeight),
    Single(layout::kSharpPicture, "376-accidental-sharp.png", kAccidentalWidth, kLetterHeight),

    // Octave number of the note, 0 to 8 and blank.
    Single(layout::kOctaveDigitPictures + 0, "377-octave-0.png", kOctaveDigit.width(),
           kOctaveDigit.height()),
    Single(layout::kOctaveDigitPictures + 1, "378-octave-1.png", kOctaveDigit.width(),
           kOctaveDigit.height()),
    Single(layout::kOctaveDigitPictures + 2, "379-octave-2.png", kOctaveDigit.width(),
           kOctaveDigit.height()),
    Single(layout::kOctaveDigitPictures + 3, "380-octave-3.png", kOctaveDigit.width(),
           kOctaveDigit.height()),
    Single(layout::kOctaveDigitPictures + 4, "381-octave-4.png", kOctaveDigit.width(),
           kOctaveDigit.height()),
    Single(layout::kOctaveDigitPictures + 5, "382-octave-5.png", kOctaveDigit.width(),
           kOctaveDigit.height()),
    Single(layout::kOctaveDigitPictures + 6, "383-octave-6.png", kOctaveDigit.width(),
           kOctaveDigit.height()),
    Single(layout::kOctaveDigitPictures + 7, "384-octave-7.png", kOctaveDigit.width(),
           kOctaveDigit.height()),
    Single(layout::kOctaveDigitPictures + 8, "385-octave-8.png", kOctaveDigit.width(),
           kOctaveDigit.height()),
    Single(layout::kOctaveBlankPicture, "386-octave-blank.png", kOctaveDigit.width(),
           kOctaveDigit.height()),

    // Nominal frequency of the note.
    Single(layout::kFrequencyDigitPictures + 0, "356-frequency-0.png", 8, kFrequencyHeight),
    Single(layout::kFrequencyDigitPictures + 1, "357-frequency-1.png", 8, kFrequencyHeight),
    Single(layout::kFrequencyDigitPictures + 2, "358-frequency-2.png", 8, kFrequencyHeight),
    Single(layout::kFrequencyDigitPictures + 3, "359-frequency-3.png", 8, kFrequencyHeight),
    Single(layout::kFrequencyDigitPictures + 4, "360-frequency-4.png", 8, kFrequencyHeight),
    Single(layout::kFrequencyDigitPictures + 5, "361-frequency-5.png", 8, kFrequencyHeight),
    Single(layout::kFrequencyDigitPictures + 6, "362-frequency-6.png", 8, kFrequencyHeight),
    Single(layout::kFrequencyDigitPictures + 7, "363-frequency-7.png", 8, kFrequencyHeight),
    Single(layout::kFrequencyDigitPictures + 8, "364-frequency-8.png", 8, kFrequencyHeight),
    Single(layout::kFrequencyDigitPictures + 9, "365-frequency-9.png", 8, kFrequencyHeight),
    Single(layout::kFrequencyPointPicture, "366-frequency-point.png", 4, kFrequencyHeight),
    Single(layout::kFrequencyHertzPicture, "367-frequency-hz.png", 12, kFrequencyHeight),
    Single(layout::kFrequencyBlankPicture, "446-frequency-blank.png", 8, kFrequencyHeight),

    // Staff note: sharp, flat, note head and blank cells, 12 wide (the blank runs to x 48).
    // Transparent around the signs and the head so that the staff lines show through.
    Strip(layout::kStaffNotePicture, "726-staff-note.png", 4, 12, layout::kStaffNote.rect.height(),
          49),

    // Ottava lines: 15va and 8va above the treble staff, 8va bassa below the bass staff.
    Single(layout::kOttava15va.picture, "720-ottava-15va.png", 70, 14),
    Single(layout::kOttava8va.picture, "722-ottava-8va.png", 70, 14),
    Single(layout::kOttavaBassa.picture, "723-ottava-8va-bassa.png", 70, 14),

    // Keyboard: the 88-key strip and the highlighted keys by shape: C, F and A0 (black key on
    // the right); D, G and A (black keys on both sides); E and B (black key on the left); the
    // top C; a black key.
    Single(layout::kKeyboardPicture, "315-keyboard.png", layout::kKeyboard.rect.width(),
           kKeyHeight),
    Single(layout::kLitKeyBlackRightPicture, "321-key-lit-right-black.png", layout::kWhiteKeyWidth,
           kKeyHeight),
    Single(layout::kLitKeyBlackBothPicture, "325-key-lit-both-black.png", layout::kWhiteKeyWidth,
           kKeyHeight),
    Single(layout::kLitKeyBlackLeftPicture, "329-key-lit-left-black.png", layout::kWhiteKeyWidth,
           kKeyHeight),
    Single(layout::kLitTopCPicture, "455-key-lit-top-c.png", layout::kWhiteKeyWidth, kKeyHeight),
    Single(layout::kLitBlackKeyPicture, "317-key-lit-black.png", 7, kKeyHeight),

    // The heading of the tips dialog: a light bulb and "Did you know...".
    Single(570, "570-tip-heading.png", 150, 20),

    // The about dialog, which is this one picture.
    Single(459, "459-about.png", 500, 300),

    // The pointing hand over the controls and the about picture; transparent around the hand.
    Single(kHandCursor, "414-cursor-hand.png", 32, 32),
};

constexpr std::array kAppIconFiles = {
    AppIconFile{16, "icons/hicolor/16x16/apps/orcantalo.png"},
    AppIconFile{22, "icons/hicolor/22x22/apps/orcantalo.png"},
    AppIconFile{24, "icons/hicolor/24x24/apps/orcantalo.png"},
    AppIconFile{32, "icons/hicolor/32x32/apps/orcantalo.png"},
    AppIconFile{48, "icons/hicolor/48x48/apps/orcantalo.png"},
    AppIconFile{64, "icons/hicolor/64x64/apps/orcantalo.png"},
    AppIconFile{128, "icons/hicolor/128x128/apps/orcantalo.png"},
    AppIconFile{256, "icons/hicolor/256x256/apps/orcantalo.png"},
};

} // namespace

std::span<const PictureLayout> PictureLayouts()
{
    return kPictures;
}

std::span<const AppIconFile> AppIconFiles()
{
    return kAppIconFiles;
}

const PictureLayout* FindPictureLayout(int resource)
{
    const auto it =
        std::find_if(kPictures.begin(), kPictures.end(),
                     [resource](const PictureLayout& s) { return s.resource == resource; });
    return it == kPictures.end() ? nullptr : &*it;
}

} // namespace cantalo::ui
