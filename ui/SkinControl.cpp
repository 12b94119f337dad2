/*
 * Places the control, keeps its current picture in work_ and copies that to the screen on each
 * paint event. Show replaces the picture and requests the repaint.
 */
#include "ui/SkinControl.h"

#include <QEnterEvent>
#include <QPainter>

#include "base/Messages.h"
#include "ui/Pictures.h"

namespace cantalo::ui {

SkinControl::SkinControl(QWidget* panel, const QRect& rect, int tooltip, bool interactive)
    : QWidget(panel), tooltip_(tooltip)
{
    setGeometry(rect);
    // Qt then does not clear the background, so the picture must cover the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    TranslateToolTip();
    if (interactive) {
        setCursor(HandCursor());
        setFocusPolicy(Qt::StrongFocus);
    }
}

void SkinControl::TranslateToolTip()
{
    if (tooltip_ != 0)
        setToolTip(QString::fromStdString(StringText(tooltip_)));
}

QPixmap SkinControl::Cut(const QPixmap& skin) const
{
    // geometry() is in panel coordinates, so the skin must use the same ones.
    return skin.copy(geometry());
}

void SkinControl::Show(const QPixmap& picture)
{
    work_ = picture;
    update();
}

void SkinControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, work_);
}

void SkinControl::enterEvent(QEnterEvent* event)
{
    if (focusPolicy() != Qt::NoFocus)
        setFocus(Qt::MouseFocusReason);
    QWidget::enterEvent(event);
}

} // namespace cantalo::ui
