#pragma once
// The ottava line of a note written an octave or two from where it sounds: "8va bassa" under
// the bass staff for the lowest notes, "8va" and "15va" over the treble staff for the highest.
// Redrawn only when the note changes; nothing for the other notes.

#include "ui/SkinControl.h"

namespace cantalo::ui {

class OttavaMark : public SkinControl
{
    Q_OBJECT

public:
    OttavaMark(QWidget* panel, const QPixmap& normalSkin);

    void SetNote(int note);
    void Clear();

    // The line a note shows: 0 none, 1 8va bassa, 2 8va, 3 15va.
    static int Line(int note);

private:
    QPixmap above_;     // the skin where the mark stands over the staff
    QPixmap below_;     // and under it
    int lastNote_ = -1; // -1: nothing drawn since the last clear
};

} // namespace cantalo::ui
