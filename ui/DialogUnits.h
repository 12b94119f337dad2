#pragma once
// Dialog layouts given in dialog units, as the dialogs were designed: a horizontal unit is a
// quarter of the dialog font's average character width, a vertical unit an eighth of its
// height, so a dialog keeps its proportions in whatever font the desktop has.

#include <QFont>
#include <QRect>
#include <QSize>
#include <QWidget>

namespace cantalo::ui {

class DialogUnits
{
public:
    // The dialogs' font: Arial's metric twin, 11 pixels.
    static QFont DialogFont();

    explicit DialogUnits(const QFont& font = DialogFont());

    QRect Rect(int x, int y, int width, int height) const;
    QSize Size(int width, int height) const;

    // Places a control at its rectangle, wider if its text needs it (check boxes and radio
    // buttons draw their mark bigger than the units allow for).
    void Place(QWidget& control, int x, int y, int width, int height) const;

private:
    int X(int units) const;
    int Y(int units) const;

    int baseWidth_;
    int baseHeight_;
};

} // namespace cantalo::ui
