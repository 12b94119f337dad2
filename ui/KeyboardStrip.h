#pragma once
// The 88 keys under the input display, with the key of the note heard lit; no key for no note
// and for notes outside the piano.

#include "ui/SkinControl.h"

namespace cantalo::ui {

class KeyboardStrip : public SkinControl
{
    Q_OBJECT

public:
    explicit KeyboardStrip(QWidget* panel);

    void SetNote(int note);
    void Clear();

    // Where a note's lit key is drawn and with which picture; resource 0 for none.
    struct Key
    {
        int x = 0;
        int resource = 0;
        bool operator==(const Key&) const = default;
    };
    static Key KeyOf(int note);

private:
    Key lit_;
    bool drawn_ = false;
};

} // namespace cantalo::ui
