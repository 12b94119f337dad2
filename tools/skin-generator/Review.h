#pragma once
// Review renders of the artwork: the normal skin with every control's rectangle outlined, the
// lit skin, the panel dressed as it looks while a note plays, and a sheet of the small
// pictures; each at 1x and 3x (nearest neighbour).

#include "Artwork.h"

#include <QString>

namespace cantalo::skin {

// Writes the review PNG files into folder; false when one cannot be written.
bool WriteReview(const Artwork& art, const QString& folder);

} // namespace cantalo::skin
