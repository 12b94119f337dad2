/*
 * Composes the whole picture of a one-line text field and hands it to Show(). TakeSkin and SetText
 * each store their part and call Draw, so they may come in either order; until a skin arrives the
 * ground is plain white. ShownText shortens the text for Draw, and a left press passes
 * MenuPosition to the callback.
 */
#include "ui/TextWindow.h"

#include <QFont>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace cantalo::ui {

namespace {

constexpr int kTextHeight = 11; // pixels
constexpr QPoint kMenuOffset{-5, -3};

QFont TextFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(kTextHeight);
    font.setBold(true);
    return font;
}

} // namespace

TextWindow::TextWindow(QWidget* panel, const QRect& rect, Clicked clicked)
    : SkinControl(panel, rect, 0, false), clicked_(std::move(clicked))
{}

void TextWindow::TakeSkin(const QPixmap& normalSkin)
{
    background_ = Cut(normalSkin);
    Draw();
}

void TextWindow::SetText(const QString& text)
{
    text_ = text;
    Draw();
}

void TextWindow::Draw()
{
    QPixmap picture = background_.isNull() ? QPixmap(size()) : background_;
    if (background_.isNull())
        picture.fill(Qt::white);
    // Painting detaches this pixmap from background_, which stays free of text for the next draw.
    QPainter painter(&picture);
    const QFont font = TextFont();
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const QString shown = ShownText();
    // Black text on an opaque white box as wide as the text.
    const QRect box(0, 0, metrics.horizontalAdvance(shown), metrics.height());
    painter.fillRect(box, Qt::white);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(0, metrics.ascent()), shown);
    painter.end();
    Show(picture);
    // An empty string removes the tooltip left by an earlier, longer text.
    setToolTip(shown == text_ ? QString() : text_);
}

QString TextWindow::ShownText() const
{
    return QFontMetrics(TextFont()).elidedText(text_, Qt::ElideRight, width());
}

QPoint TextWindow::MenuPosition() const
{
    return mapToGlobal(kMenuOffset);
}

void TextWindow::mousePressEvent(QMouseEvent* event)
{
    // An empty std::function would throw when called.
    if (event->button() == Qt::LeftButton && clicked_)
        clicked_(MenuPosition());
}

} // namespace cantalo::ui
