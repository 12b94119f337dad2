#include "ui/PictureLayout.h"

#include <algorithm>
#include <array>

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

constexpr std::array kPictures = {
    // The panel skins: everything unlit and the switch at ON; everything lit and the switch at
    // OFF. Controls cut their lit and unlit pictures from these at their own rectangles.
    Single(kNormalSkin, "715-skin-normal.png", 675, 343),
    Single(kLitSkin, "714-skin-lit.png", 675, 343),

    // Digit readouts of the input display, 10 pixels high on the screen's colour.
    Single(335, "335-readout-0.png", 8, 10),
    Single(336, "336-readout-1.png", 8, 10),
    Single(337, "337-readout-2.png", 8, 10),
    Single(338, "338-readout-3.png", 8, 10),
    Single(339, "339-readout-4.png", 8, 10),
    Single(340, "340-readout-5.png", 8, 10),
    Single(341, "341-readout-6.png", 8, 10),
    Single(342, "342-readout-7.png", 8, 10),
    Single(343, "343-readout-8.png", 8, 10),
    Single(344, "344-readout-9.png", 8, 10),
    Single(345, "345-readout-point.png", 4, 10),
    Single(346, "346-readout-minus.png", 8, 10),
    Single(347, "347-readout-plus.png", 8, 10),
    Single(453, "453-readout-x.png", 8, 10),
    Single(451, "451-readout-blank.png", 8, 10),
    Single(333, "333-readout-hz.png", 18, 10),
    Single(332, "332-readout-db.png", 18, 10),
    Single(452, "452-readout-zoom.png", 30, 10),

    // Level meter: the empty meter and the bar colours above and at or below the minimum mark.
    // The bars are as high as the meter and the same in every row, so copying the meter's rows
    // from them, stretching or tiling them all look alike.
    Single(670, "670-meter-empty.png", 7, 112),
    Single(672, "672-meter-bar-active.png", 5, 112),
    Single(669, "669-meter-bar-inactive.png", 5, 112),

    // Levers that move over the skin: the volume levers point left at the meter, the note-range
    // levers point down at the keyboard.
    Keyed(671, "671-lever-volume.png", 9, 15),
    Keyed(4061, "4061-lever-onset.png", 9, 15),
    Keyed(667, "667-lever-note-range.png", 15, 9),

    // Knobs and the input slider, one frame per value, drawn over the skin they sit on.
    Strip(712, "712-knob-onset.png", 27, 25, 22),
    Strip(711, "711-knob-zoom.png", 8, 25, 22),
    Strip(713, "713-lever-input.png", 64, 20, 79),

    // Octave readout: digits 0 to 9, then the plus and the minus sign, 10 by 12 each.
    Strip(741, "741-octave-wheel.png", 12, 10, 12),

    // The noise-print lamp while a capture runs.
    Single(579, "579-led-noise-print.png", 13, 11),

    // Note names on the white staff card: the blank letter, then the seven degrees A to G of
    // each naming style.
    Single(444, "444-letter-blank.png", 32, 46),
    Single(368, "368-letter-key-a.png", 32, 46),
    Single(369, "369-letter-key-b.png", 32, 46),
    Single(370, "370-letter-key-c.png", 32, 46),
    Single(371, "371-letter-key-d.png", 32, 46),
    Single(372, "372-letter-key-e.png", 32, 46),
    Single(373, "373-letter-key-f.png", 32, 46),
    Single(374, "374-letter-key-g.png", 32, 46),
    Single(547, "547-letter-solfeggio-la.png", 32, 46),
    Single(548, "548-letter-solfeggio-si.png", 32, 46),
    Single(549, "549-letter-solfeggio-do.png", 32, 46),
    Single(550, "550-letter-solfeggio-re.png", 32, 46),
    Single(551, "551-letter-solfeggio-mi.png", 32, 46),
    Single(552, "552-letter-solfeggio-fa.png", 32, 46),
    Single(553, "553-letter-solfeggio-sol.png", 32, 46),
    Single(587, "587-letter-solfege-la.png", 32, 46),
    Single(581, "581-letter-solfege-ti.png", 32, 46),
    Single(585, "585-letter-solfege-do.png", 32, 46),
    Single(589, "589-letter-solfege-re.png", 32, 46),
    Single(591, "591-letter-solfege-mi.png", 32, 46),
    Single(593, "593-letter-solfege-fa.png", 32, 46),
    Single(580, "580-letter-solfege-so.png", 32, 46),
    Single(656, "656-letter-deutsch-a.png", 32, 46),
    Single(658, "658-letter-deutsch-h.png", 32, 46),
    Single(660, "660-letter-deutsch-c.png", 32, 46),
    Single(662, "662-letter-deutsch-d.png", 32, 46),
    Single(664, "664-letter-deutsch-e.png", 32, 46),
    Single(666, "666-letter-deutsch-f.png", 32, 46),
    Single(728, "728-letter-deutsch-g.png", 32, 46),
    Single(604, "604-letter-japanese-doremi-ra.png", 32, 46),
    Single(632, "632-letter-japanese-doremi-si.png", 32, 46),
    Single(636, "636-letter-japanese-doremi-do.png", 32, 46),
    Single(640, "640-letter-japanese-doremi-re.png", 32, 46),
    Single(644, "644-letter-japanese-doremi-mi.png", 32, 46),
    Single(648, "648-letter-japanese-doremi-fa.png", 32, 46),
    Single(652, "652-letter-japanese-doremi-so.png", 32, 46),
    Single(606, "606-letter-japanese-iroha-i.png", 32, 46),
    Single(634, "634-letter-japanese-iroha-ro.png", 32, 46),
    Single(638, "638-letter-japanese-iroha-ha.png", 32, 46),
    Single(642, "642-letter-japanese-iroha-ni.png", 32, 46),
    Single(646, "646-letter-japanese-iroha-ho.png", 32, 46),
    Single(650, "650-letter-japanese-iroha-he.png", 32, 46),
    Single(654, "654-letter-japanese-iroha-to.png", 32, 46),
    Single(4035, "4035-letter-korean-doremi-ra.png", 32, 46),
    Single(4037, "4037-letter-korean-doremi-si.png", 32, 46),
    Single(4039, "4039-letter-korean-doremi-do.png", 32, 46),
    Single(4041, "4041-letter-korean-doremi-re.png", 32, 46),
    Single(4043, "4043-letter-korean-doremi-mi.png", 32, 46),
    Single(4045, "4045-letter-korean-doremi-pa.png", 32, 46),
    Single(4047, "4047-letter-korean-doremi-sol.png", 32, 46),
    Single(4060, "4060-letter-korean-dalama-ga.png", 32, 46),
    Single(4058, "4058-letter-korean-dalama-na.png", 32, 46),
    Single(4056, "4056-letter-korean-dalama-da.png", 32, 46),
    Single(4054, "4054-letter-korean-dalama-ra.png", 32, 46),
    Single(4052, "4052-letter-korean-dalama-ma.png", 32, 46),
    Single(4050, "4050-letter-korean-dalama-ba.png", 32, 46),
    Single(596, "596-letter-korean-dalama-sa.png", 32, 46),

    // Accidentals beside the letter: flat, blank, sharp.
    Single(375, "375-accidental-flat.png", 16, 46),
    Single(445, "445-accidental-blank.png", 16, 46),
    Single(376, "376-accidental-sharp.png", 16, 46),

    // Octave number of the note, 0 to 8 and blank.
    Single(377, "377-octave-0.png", 14, 20),
    Single(378, "378-octave-1.png", 14, 20),
    Single(379, "379-octave-2.png", 14, 20),
    Single(380, "380-octave-3.png", 14, 20),
    Single(381, "381-octave-4.png", 14, 20),
    Single(382, "382-octave-5.png", 14, 20),
    Single(383, "383-octave-6.png", 14, 20),
    Single(384, "384-octave-7.png", 14, 20),
    Single(385, "385-octave-8.png", 14, 20),
    Single(386, "386-octave-blank.png", 14, 20),

    // Nominal frequency of the note.
    Single(356, "356-frequency-0.png", 8, 15),
    Single(357, "357-frequency-1.png", 8, 15),
    Single(358, "358-frequency-2.png", 8, 15),
    Single(359, "359-frequency-3.png", 8, 15),
    Single(360, "360-frequency-4.png", 8, 15),
    Single(361, "361-frequency-5.png", 8, 15),
    Single(362, "362-frequency-6.png", 8, 15),
    Single(363, "363-frequency-7.png", 8, 15),
    Single(364, "364-frequency-8.png", 8, 15),
    Single(365, "365-frequency-9.png", 8, 15),
    Single(366, "366-frequency-point.png", 4, 15),
    Single(367, "367-frequency-hz.png", 12, 15),
    Single(446, "446-frequency-blank.png", 8, 15),

    // Staff note: sharp, flat, note head and blank cells, 12 wide (the blank runs to x 48).
    // Transparent around the signs and the head so that the staff lines show through.
    Strip(726, "726-staff-note.png", 4, 12, 22, 49),

    // Ottava lines: 15va and 8va above the treble staff, 8va bassa below the bass staff.
    Single(720, "720-ottava-15va.png", 70, 14),
    Single(722, "722-ottava-8va.png", 70, 14),
    Single(723, "723-ottava-8va-bassa.png", 70, 14),

    // Keyboard: the 88-key strip and the highlighted keys by shape: C, F and A0 (black key on
    // the right); D, G and A (black keys on both sides); E and B (black key on the left); the
    // top C; a black key.
    Single(315, "315-keyboard.png", 467, 25),
    Single(321, "321-key-lit-right-black.png", 9, 25),
    Single(325, "325-key-lit-both-black.png", 9, 25),
    Single(329, "329-key-lit-left-black.png", 9, 25),
    Single(455, "455-key-lit-top-c.png", 9, 25),
    Single(317, "317-key-lit-black.png", 7, 25),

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
