// SPDX-License-Identifier: MIT
#include "platform/single_instance.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace marvend {
namespace {

const QByteArray kShowLine = QByteArrayLiteral("show");
const QByteArray kTokenPrefix = QByteArrayLiteral("token ");
const QByteArray kFilePrefix = QByteArrayLiteral("file ");
const QByteArray kShownReply = QByteArrayLiteral("ok\n");
/// A request is a few lines; anything longer is not from a second start.
constexpr qint64 kMaxRequest = 256 * 1024;

}  // namespace

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : QObject(parent), socketPath_(std::move(socketPath)) {}

SingleInstance::~SingleInstance() = default;

// With MARVEND_HOME set, the name gains "-" and the first 16 hex digits of that value's SHA-256,
// so different homes get different sockets.
QString SingleInstance::DefaultSocketPath() {
    QString name = QStringLiteral("marvend");
    const QByteArray home = qgetenv("MARVEND_HOME");
    if (!home.isEmpty()) {
        const QByteArray digest = QCryptographicHash::hash(home, QCryptographicHash::Sha256);
        name += QLatin1Char('-') + QString::fromLatin1(digest.toHex().left(16));
    }
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // The temporary directory is shared between users, so the user id is added, as in
    // marvend-1000.sock.
    if (dir.isEmpty()) {
        dir = QDir::tempPath();
        name += QStringLiteral("-%1").arg(getuid());
    }
    return QDir(dir).filePath(name + QStringLiteral(".sock"));
}

bool SingleInstance::AskRunningCopyToShow(const QStringList& files, const QString& activationToken,
                                          int timeoutMs) const {
    // This is a blocking exchange, so it works before any event loop runs.
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(timeoutMs)) {
        return false;
    }
    // The empty line at the end is what the server waits for before it treats the request as
    // complete.
    QByteArray request = kShowLine + '\n';
    if (!activationToken.isEmpty()) {
        request += kTokenPrefix + activationToken.toUtf8().toPercentEncoding() + '\n';
    }
    for (const QString& file : files) {
        // The running copy has a working directory of its own.
        const QString full = QFileInfo(file).absoluteFilePath();
        // Percent-encoding keeps a newline inside a file name from splitting the line format.
        request += kFilePrefix + QFile::encodeName(full).toPercentEncoding() + '\n';
    }
    request += '\n';
    socket.write(request);
    if (!socket.waitForBytesWritten(timeoutMs)) {
        return false;
    }
    // This waits until all three bytes of "ok\n" have arrived. Each wait is bounded by timeoutMs,
    // so the whole exchange can take longer than timeoutMs.
    while (socket.bytesAvailable() < kShownReply.size()) {
        if (!socket.waitForReadyRead(timeoutMs)) {
            return false;
        }
    }
    return socket.read(kShownReply.size()) == kShownReply;
}

bool SingleInstance::Listen() {
    if (server_ != nullptr) {
        return true;
    }
    // Listening with access options replaces an existing socket file, so first make sure no
    // copy answers on it; a file nobody answers on is what a crashed copy leaves behind.
    {
        QLocalSocket probe;
        probe.connectToServer(socketPath_);
        // Anything answering within 500 ms counts as a live copy, and this start does not listen.
        if (probe.waitForConnected(500)) {
            return false;
        }
    }
    // The stale file left by a gone copy is removed before listening.
    QLocalServer::removeServer(socketPath_);
    auto* server = new QLocalServer(this);
    // Only the socket's owner may connect.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(socketPath_)) {
        delete server;
        return false;
    }
    server_ = server;
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::OnNewConnection);
    return true;
}

void SingleInstance::OnNewConnection() {
    // Every pending connection is taken. Each socket is deleted later, once it disconnects.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // Anything buffered beyond the limit ends the connection without a reply.
            if (socket->bytesAvailable() > kMaxRequest) {
                socket->abort();
                return;
            }
            // The request is complete at its empty line.
            const QByteArray buffered = socket->peek(kMaxRequest);
            const QByteArray first = kShowLine + '\n';
            // The data may still be partial, so only the bytes that have arrived are compared with
            // "show\n": "sh" passes and waits for more, "GET" is refused.
            if (!first.startsWith(buffered.left(first.size()))) {
                socket->abort();  // not a request of ours
                return;
            }
            // No empty line yet, so the request is incomplete; the next readyRead checks again.
            if (!buffered.contains("\n\n")) {
                return;
            }
            // The request is read up to and including the empty line. The reply is sent and the
            // connection closed before the signals, so the second start is not kept waiting.
            const QByteArray request = socket->read(buffered.indexOf("\n\n") + 2);
            socket->write(kShownReply);
            socket->flush();
            socket->disconnectFromServer();
            // Splitting gives "show", the token and file lines, and empty strings, which match no
            // prefix and are ignored.
            OnRequest(request.split('\n'));
        });
    }
}

void SingleInstance::OnRequest(const QList<QByteArray>& lines) {
    QString token;
    QStringList files;
    for (const QByteArray& line : lines) {
        if (line.startsWith(kTokenPrefix)) {
            token =
                QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(kTokenPrefix.size())));
        } else if (line.startsWith(kFilePrefix)) {
            files << QFile::decodeName(
                QByteArray::fromPercentEncoding(line.mid(kFilePrefix.size())));
        }
    }
    // showRequested is sent even when the token is empty; openRequested is sent only when files
    // were given.
    emit showRequested(token);
    if (!files.isEmpty()) {
        emit openRequested(files);
    }
}

}  // namespace marvend
