#pragma once
// The note heard as a note head on the staff, with its sharp or flat sign: it moves up 4 pixels
// a step (a line or a space) and is drawn over the staff, so that the lines show through
// around it. No note, or one outside the piano, shows the bare staff at the lowest place.

#include "ui/SkinControl.h"

namespace cantalo::ui {

class StaffNote : public SkinControl
{
    Q_OBJECT

public:
    StaffNote(QWidget* panel, const QPixmap& normalSkin);

    void SetHalfNoteMode(int mode) { halfNoteMode_ = mode; }
    void SetNote(int note);
    void Clear();

    // What a note shows: its step and its sign (0 flat, 1 none, 2 sharp; -1 no head at all).
    struct Place
    {
        int step = 0;
        int sign = -1;
        bool operator==(const Place&) const = default;
    };
    static Place PlaceOf(int note, int halfNoteMode);

private:
    void MoveTo(int step);

    QPixmap skin_; // the panel's, shared
    int halfNoteMode_ = 0;
    int lastNote_ = -1; // -1: nothing drawn since the last clear
};

} // namespace cantalo::ui
