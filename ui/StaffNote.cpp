/*
 * Shows one note as a head on the staff by moving the whole control to the note's step and
 * painting the sign and head there. SetNote takes step and sign from PlaceOf, and both it and
 * Clear go through MoveTo, which lays fresh skin into Work() so that no earlier note remains.
 */
#include "ui/StaffNote.h"

#include <QPainter>

#include "ui/NoteFacts.h"
#include "ui/PanelLayout.h"
#include "ui/Pictures.h"

namespace cantalo::ui {
namespace {

// The strip of signs: sharp, flat, the note head and a blank, 12 pixels each.
constexpr int kSigns = layout::kStaffNotePicture;
constexpr int kSharpFrame = 0;
constexpr int kFlatFrame = 1;
constexpr int kHeadFrame = 2;
constexpr int kCellWidth = 12;

} // namespace

StaffNote::StaffNote(QWidget* panel, const QPixmap& normalSkin)
    : SkinControl(panel, layout::kStaffNote.rect, 0, false), skin_(normalSkin)
{
    Clear();
}

StaffNote::Place StaffNote::PlaceOf(int note, int halfNoteMode)
{
    if (note < notes::kLowestKey || note > notes::kHighestKey)
        return {};
    const int sign = notes::KeyShape(note) != 0                 ? 1
                     : notes::WrittenAsFlat(note, halfNoteMode) ? 0
                                                                : 2;
    return {notes::StaffStep(note, halfNoteMode), sign};
}

void StaffNote::SetNote(int note)
{
    if (note == lastNote_)
        return;
    lastNote_ = note;
    const Place place = PlaceOf(note, halfNoteMode_);
    MoveTo(place.step);
    if (place.sign >= 0) {
        QPainter painter(&Work());
        // The head keeps the second cell, from x 12, with or without a sign in the first, so it
        // never shifts sideways.
        if (place.sign != 1)
            painter.drawPixmap(0, 0,
                               PictureFrame(kSigns, place.sign == 0 ? kFlatFrame : kSharpFrame));
        painter.drawPixmap(kCellWidth, 0, PictureFrame(kSigns, kHeadFrame));
    }
    update();
}

void StaffNote::Clear()
{
    MoveTo(0);
    // Forgetting the note lets SetNote draw the same one again after a clear.
    lastNote_ = -1;
    update();
}

void StaffNote::MoveTo(int step)
{
    move(layout::kStaffNote.rect.left(), layout::StaffNoteTop(step));
    Work() = Cut(skin_);
}

} // namespace cantalo::ui
