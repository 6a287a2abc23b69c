// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;

namespace marvend {

/// The per-user local socket through which a second start finds the running copy. The running
/// copy listens; a second start connects, asks it to show itself (handing over the desktop's
/// activation token and the schedule files it was given) and ends. The socket lives in the
/// user's runtime directory and only its owner may connect.
///
/// The request is lines of text: "show", then "token " and the token if there is one, then
/// "file " and a full path for each file (token and paths percent-encoded), then an empty line.
/// The running copy answers "ok".
class SingleInstance final : public QObject {
    Q_OBJECT
  public:
    /// `socketPath` is the full path of the socket (see DefaultSocketPath).
    explicit SingleInstance(QString socketPath, QObject* parent = nullptr);
    ~SingleInstance() override;

    /// The user's socket: $XDG_RUNTIME_DIR/marvend.sock (or a per-user name in the temporary
    /// directory when there is no runtime directory). A copy started with its own configuration
    /// directory ($MARVEND_HOME) gets a socket of its own, so it is a separate instance.
    static QString DefaultSocketPath();

    /// Asks a running copy to show itself in its normal state, raised with `activationToken`
    /// where the desktop gave one, and to open `files` (names relative to this process's working
    /// directory are made full first). True when one answered within `timeoutMs`; false when none
    /// is running.
    bool AskRunningCopyToShow(const QStringList& files = {}, const QString& activationToken = {},
                              int timeoutMs = 2000) const;

    /// Starts listening for second starts. A socket left behind by a copy that is gone is
    /// replaced. False when the socket cannot be made.
    bool Listen();

    const QString& socketPath() const { return socketPath_; }

  signals:
    /// A second start asked this copy to show itself; `activationToken` is the desktop's token
    /// for raising a window on its behalf, empty when it had none.
    void showRequested(const QString& activationToken);
    /// A second start was given these schedule files (full paths); sent after showRequested.
    void openRequested(const QStringList& files);

  private:
    void OnNewConnection();
    void OnRequest(const QList<QByteArray>& lines);

    QString socketPath_;
    QLocalServer* server_ = nullptr;
};

}  // namespace marvend
