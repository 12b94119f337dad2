#pragma once
// One of the panel's two text windows, the instrument's name and the preset's name: the text
// in an 11-pixel bold sans-serif, black on white, over a clean copy of the skin. A click opens
// the window's menu (the panel decides which), placed at the window's top-left corner moved
// five pixels left and three up. A text longer than the window ends in an ellipsis and the
// whole text shows as the window's tooltip.

#include <QString>

#include <functional>

#include "ui/SkinControl.h"

namespace cantalo::ui {

class TextWindow : public SkinControl
{
    Q_OBJECT

public:
    using Clicked = std::function<void(const QPoint& menuPosition)>;

    TextWindow(QWidget* panel, const QRect& rect, Clicked clicked);

    void TakeSkin(const QPixmap& normalSkin);
    void SetText(const QString& text);
    const QString& Text() const { return text_; }
    // What the window shows: the text, or as much of it as fits and an ellipsis.
    QString ShownText() const;
    // Where the window's menu opens, in global coordinates.
    QPoint MenuPosition() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void Draw();

    Clicked clicked_;
    QPixmap background_;
    QString text_;
};

} // namespace cantalo::ui
