#pragma once
// The About box: the product's picture with the program's version written under its name; a click
// anywhere on it closes it. Nothing in it can fail.

#include <QDialog>

namespace cantalo::ui {

class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace cantalo::ui
