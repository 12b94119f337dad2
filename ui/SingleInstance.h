#pragma once
// One running program per user: the first start listens on a local socket named
// "__ORCANTALO__" and the user's id; a later start finds it, asks it to bring its window (and
// any open dialog) forward and ends. A socket left by a program that crashed answers no one:
// it is removed and the new start takes its place.

#include <QObject>
#include <QString>

class QLocalServer;

namespace cantalo::ui {

class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // `name` replaces the socket's name (tests).
    explicit SingleInstance(QString name = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this is the only running program; it then listens for later starts.
    bool Claim();
    // For a later start: asks the running program to come forward; true when it answered.
    bool AskRunningToRaise();

    static QString DefaultName();

signals:
    // A later start asked this program to come forward.
    void RaiseRequested();

private:
    void OnConnection();

    QString name_;
    QLocalServer* server_ = nullptr;
};

} // namespace cantalo::ui
