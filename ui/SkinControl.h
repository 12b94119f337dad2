#pragma once
// What every skinned control of the panel has in common: it sits at a fixed rectangle of the
// 675 x 343 panel, shows a work image that always holds its current picture (cut from the two
// skins or drawn from its own pictures), and paints it with one copy. An interactive control
// shows the hand cursor, takes the keyboard focus when the pointer enters it (so the wheel and
// the arrow keys act on the control under the pointer) and has the tooltip of its string. A
// control reports nothing and never commits a value by itself: it calls the panel.

#include <QPixmap>
#include <QWidget>

namespace cantalo::ui {

class SkinControl : public QWidget
{
    Q_OBJECT

public:
    // `rect` in panel coordinates; `tooltip` the string number of its tooltip (0: none).
    SkinControl(QWidget* panel, const QRect& rect, int tooltip, bool interactive);

    // The skin's area under this control.
    QPixmap Cut(const QPixmap& skin) const;
    // What the control shows now.
    QImage WorkImage() const { return work_.toImage(); }
    // Sets the tooltip from its string again, in the interface language now installed.
    void TranslateToolTip();

protected:
    // The picture shown from now on.
    void Show(const QPixmap& picture);
    // The picture to draw into; update() then shows it.
    QPixmap& Work() { return work_; }

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    int tooltip_;
    QPixmap work_;
};

} // namespace cantalo::ui
