#pragma once
// Review renders of the artwork: the normal skin with every control's rectangle outlined, the
// lit skin, the panel dressed as it looks while a note plays, and a sheet of the small
// pictures; each at 1x and 3x (nearest neighbour).

#include "Artwork.h"

#include <QString>

namespace cantalo::skin {

// Each Japanese and Korean syllable beside the font's own rendering of it at the same size, the
// font's outline brought to the picture's ink box, and the difference of the two; prints how
// far each picture is from its own syllable and from the closest other. allRead is false when
// a picture is closer to another syllable than to its own.
QImage SyllableCheck(const Artwork& art, bool& allRead);

// Writes the review PNG files into folder; false when one cannot be written.
bool WriteReview(const Artwork& art, const QString& folder);

} // namespace cantalo::skin
