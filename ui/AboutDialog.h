#pragma once
// The About box: the product's picture, nothing else; a click anywhere on it closes it.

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
