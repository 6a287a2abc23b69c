#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace marvend {

/// The per-user local socket through which a second start finds the running copy. The running
/// copy listens; a second start connects, asks it to show itself and ends. The socket lives in
/// the user's runtime directory and only its owner may connect; the one request understood is
/// "show".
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

    /// Asks a running copy to show itself in its normal state. True when one answered within
    /// `timeoutMs`; false when none is running.
    bool AskRunningCopyToShow(int timeoutMs = 2000) const;

    /// Starts listening for second starts. A socket left behind by a copy that is gone is
    /// replaced. False when the socket cannot be made.
    bool Listen();

    const QString& socketPath() const { return socketPath_; }

  signals:
    /// A second start asked this copy to show itself.
    void showRequested();

  private:
    void OnNewConnection();

    QString socketPath_;
    QLocalServer* server_ = nullptr;
};

}  // namespace marvend
