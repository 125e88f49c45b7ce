#include "app/session/SingleCopy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <memory>

#include "platform/SettingsStore.h"

namespace SingleCopy {
namespace {

struct State {
    std::unique_ptr<QLockFile> lock;
    std::unique_ptr<QLocalServer> server;
    std::function<void()> bringToFront;
};

State& state() {
    static State s;
    return s;
}

// One socket name per lock file, short enough for the socket path limit.
QString socketName() {
    const QByteArray hash = QCryptographicHash::hash(LockPath().toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("ZRKESTRIX-") + QString::fromLatin1(hash);
}

void listenForSecondCopies() {
    auto server = std::make_unique<QLocalServer>();
    QLocalServer::removeServer(socketName());  // a socket left by a copy that crashed
    if (!server->listen(socketName())) return;  // the copy rule still holds through the lock
    QLocalServer* raw = server.get();
    QObject::connect(raw, &QLocalServer::newConnection, raw, [raw] {
        while (QLocalSocket* socket = raw->nextPendingConnection()) {
            socket->deleteLater();
            if (state().bringToFront) state().bringToFront();
        }
    });
    state().server = std::move(server);
}

void askFirstCopyToComeForward() {
    QLocalSocket socket;
    socket.connectToServer(socketName());
    if (socket.waitForConnected(1000)) {
        socket.write("front\n");
        socket.waitForBytesWritten(1000);
        socket.disconnectFromServer();
    }
}

}  // namespace

QString LockPath() {
    return QFileInfo(platform::settingsFilePath()).absolutePath() + QStringLiteral("/ZRKESTRIX.lock");
}

bool Claim() {
    if (state().lock) return true;
    QDir().mkpath(QFileInfo(LockPath()).absolutePath());
    auto lock = std::make_unique<QLockFile>(LockPath());
    lock->setStaleLockTime(0);  // a lock is stale only when its process is gone
    if (!lock->tryLock(0)) {
        askFirstCopyToComeForward();
        return false;
    }
    state().lock = std::move(lock);
    listenForSecondCopies();
    return true;
}

void setBringToFront(std::function<void()> action) { state().bringToFront = std::move(action); }

void Release() {
    state().server.reset();
    state().lock.reset();
}

}  // namespace SingleCopy
