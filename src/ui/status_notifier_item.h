// SPDX-License-Identifier: MIT
#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QIcon>
#include <QString>

class QDBusServiceWatcher;

namespace marvend {

/// The program's tray icon as a StatusNotifierItem of its own on the session bus, for a tray
/// that appears while the program runs: Qt's tray icon looks for a tray only once per process.
/// The item is offered to every StatusNotifierWatcher that appears (again after a restart of
/// the watcher); it is shown while a watcher has it and a host draws the watcher's items.
class StatusNotifierItem final : public QDBusVirtualObject {
    Q_OBJECT
  public:
    /// Registers "org.kde.StatusNotifierItem-<pid>-<n>" and /StatusNotifierItem on the session
    /// bus and offers the item to the watcher whenever one runs.
    explicit StatusNotifierItem(QObject* parent = nullptr);
    ~StatusNotifierItem() override;

    /// Whether a watcher holds the item and a host shows it.
    bool shown() const { return shown_; }
    QString serviceName() const { return serviceName_; }

    /// The picture the item shows (sent as pixmaps, so the clock's time shows).
    void SetPicture(const QIcon& picture);
    /// The tooltip's title (the window's title).
    void SetToolTip(const QString& text);
    QString toolTip() const { return toolTip_; }

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

  signals:
    /// `shown()` changed.
    void shownChanged(bool shown);
    /// The item was clicked.
    void activated();

  private slots:
    void OnHostsChanged();

  private:
    void OfferToWatcher();
    void AskWhetherHostRuns();
    void SetShown(bool shown);
    QVariant Property(const QString& name) const;
    void Emit(const char* signal);

    QDBusConnection bus_;
    QString serviceName_;
    QDBusServiceWatcher* watcher_ = nullptr;
    QIcon picture_;
    QString toolTip_;
    bool shown_ = false;
};

}  // namespace marvend
