#pragma once
// Ends the event loop on SIGTERM, SIGINT or SIGHUP (a logout, a kill, Ctrl+C in the terminal
// that started the program), so that the program closes as when the user closes it: settings
// stored, converter stopped. The handler only writes to an eventfd; the event loop does the rest.

#include <QObject>

namespace cantalo::ui {

class QuitOnSignals : public QObject
{
    Q_OBJECT

public:
    explicit QuitOnSignals(QObject* parent = nullptr);
    ~QuitOnSignals() override;
};

} // namespace cantalo::ui
