#include "ui/SingleInstance.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace cantalo::ui {

namespace {

constexpr const char* kRaise = "raise\n";
constexpr int kConnectMilliseconds = 1000;

} // namespace

QString SingleInstance::DefaultName()
{
    return QStringLiteral("__ORCANTALO__-%1").arg(::getuid());
}

SingleInstance::SingleInstance(QString name, QObject* parent)
    : QObject(parent), name_(name.isEmpty() ? DefaultName() : std::move(name))
{}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::Claim()
{
    // Someone answering means a running program; a socket nobody answers was left by one that
    // crashed. (Listening first would not tell: with access options, Qt replaces an existing
    // socket.)
    {
        QLocalSocket probe;
        probe.connectToServer(name_);
        if (probe.waitForConnected(kConnectMilliseconds))
            return false;
    }
    QLocalServer::removeServer(name_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Should the socket not be made, run without the check rather than not at all.
    if (server_->listen(name_))
        connect(server_, &QLocalServer::newConnection, this, &SingleInstance::OnConnection);
    return true;
}

bool SingleInstance::AskRunningToRaise()
{
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(kConnectMilliseconds))
        return false;
    socket.write(kRaise);
    socket.waitForBytesWritten(kConnectMilliseconds);
    socket.disconnectFromServer();
    return true;
}

void SingleInstance::OnConnection()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->readAll().contains("raise"))
                emit RaiseRequested();
        });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    }
}

} // namespace cantalo::ui
