#pragma once
// The Tip of the Day: one of 25 tips at a time, "Next Tip" for the next (after the last comes
// the first), and "Show Tips on StartUp". However it is closed, it stores whether to show tips
// at start-up and which tip comes next.

#include <QDialog>

class QCheckBox;
class QLabel;

namespace cantalo {
class AppSettings;
}

namespace cantalo::ui {

class TipDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kTips = 25;
    static constexpr int kFirstTipString = 61210; // tip n is string 61210 + n

    TipDialog(AppSettings& settings, QWidget* parent = nullptr);

    // The tip shown, 1 .. 25.
    int Shown() const { return shown_; }
    void ShowNextTip();

    void done(int result) override;

private:
    AppSettings& settings_;
    QCheckBox* showAtStart_;
    QLabel* tip_;
    int next_ = 1;
    int shown_ = 0;
};

} // namespace cantalo::ui
