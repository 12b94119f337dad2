/*
 * Builds the tip dialog at a fixed size and steps through the numbered tips. The constructor reads
 * the stored check mark and tip number into showAtStart_ and next_, then shows that tip through
 * ShowNextTip, the same method the Next button calls. ShowNextTip keeps next_ one tip ahead of
 * shown_, and done() writes next_ back, so the following opening goes on after the tip last seen.
 */
#include "ui/TipDialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

#include "app/AppSettings.h"
#include "base/Messages.h"
#include "ui/DialogUnits.h"
#include "ui/Pictures.h"

namespace cantalo::ui {
namespace {

constexpr int kHeading = 570;    // a light bulb and "Did you know..."
constexpr int kBulbWidth = 20;   // the bulb's part of that picture
constexpr int kHeadingText = 21; // where its text begins
constexpr int kHeadingBase = 15; // and its baseline

QString Tr(const char* text)
{
    return QCoreApplication::translate("Dialogs", text);
}

// The heading picture; in another language its bulb with the translated words beside it.
QPixmap Heading()
{
    const char* source = QT_TRANSLATE_NOOP("Dialogs", "Did you know...");
    const QString words = Tr(source);
    QPixmap picture = Picture(kHeading);
    // Without a translation, translate() gives back the source text, so equal words mean that the
    // picture can be used as it is.
    if (words == QLatin1String(source))
        return picture;
    QFont font = DialogUnits::DialogFont();
    font.setPixelSize(13);
    font.setBold(true);
    const int width = kHeadingText + QFontMetrics(font).horizontalAdvance(words) + 2;
    // Words 100 pixels wide need 21 + 100 + 2 = 123 pixels; a picture wider than that keeps its
    // own width.
    QPixmap translated(std::max(width, picture.width()), picture.height());
    translated.fill(Qt::white);
    QPainter p(&translated);
    p.drawPixmap(0, 0, picture.copy(0, 0, kBulbWidth, picture.height()));
    p.setFont(font);
    p.setPen(QColor(28, 30, 34)); // the picture's ink
    p.drawText(QPointF(kHeadingText, kHeadingBase), words);
    return translated;
}

} // namespace

TipDialog::TipDialog(AppSettings& settings, QWidget* parent) : QDialog(parent), settings_(settings)
{
    const DialogUnits du;
    setFont(DialogUnits::DialogFont());
    setWindowTitle(Tr(QT_TRANSLATE_NOOP("Dialogs", "Tip of the Day")));
    setFixedSize(du.Size(243, 119));

    // The tip on white in a sunken frame, under its heading.
    auto* frame = new QFrame(this);
    frame->setGeometry(du.Rect(10, 10, 223, 80));
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setAutoFillBackground(true);
    QPalette white = frame->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    frame->setPalette(white);
    // Heading and tip are children of the dialog, not of the frame; made after it, they are
    // stacked above it.
    auto* heading = new QLabel(this);
    heading->setPixmap(Heading());
    heading->move(du.Rect(15, 15, 0, 0).topLeft());
    heading->adjustSize();
    tip_ = new QLabel(this);
    tip_->setObjectName("tip");
    tip_->setGeometry(du.Rect(20, 35, 206, 50));
    tip_->setWordWrap(true);
    tip_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    tip_->setPalette(white);

    showAtStart_ = new QCheckBox(Tr(QT_TRANSLATE_NOOP("Dialogs", "Show Tips on StartUp")), this);
    du.Place(*showAtStart_, 10, 97, 80, 15);
    auto* next = new QPushButton(Tr(QT_TRANSLATE_NOOP("Dialogs", "Next Tip")), this);
    next->setObjectName("next");
    next->setGeometry(du.Rect(128, 97, 50, 14));
    // Enter turns to the next tip unless another button has the focus.
    next->setDefault(true);
    connect(next, &QPushButton::clicked, this, &TipDialog::ShowNextTip);
    auto* close = new QPushButton(Tr(QT_TRANSLATE_NOOP("Dialogs", "Close")), this);
    close->setObjectName("close");
    close->setGeometry(du.Rect(183, 97, 50, 14));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    showAtStart_->setChecked(settings_.ShowTips());
    next_ = settings_.TipNumber();
    ShowNextTip();
}

void TipDialog::ShowNextTip()
{
    // A stored number outside 1 .. 25 starts over at tip 1, so the string number below stays
    // within 61211 .. 61235.
    if (next_ < 1 || next_ > kTips)
        next_ = 1;
    shown_ = next_;
    tip_->setText(QString::fromStdString(StringText(kFirstTipString + shown_)));
    // Tip 24 is followed by 24 % 25 + 1 = 25, and tip 25 by 25 % 25 + 1 = 1.
    next_ = shown_ % kTips + 1;
}

void TipDialog::done(int result)
{
    // Close, Escape and the window's close button all end here.
    settings_.SetShowTips(showAtStart_->isChecked());
    settings_.SetTipNumber(next_);
    settings_.Sync();
    QDialog::done(result);
}

} // namespace cantalo::ui
