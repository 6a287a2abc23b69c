// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class QSocketNotifier;

namespace marvend {

/// Delivers SIGTERM, SIGINT and SIGHUP (a kill, a closed terminal, a session manager that does not
/// ask) through the event loop instead of ending the program on the spot: the handler only writes
/// the signal's number into a pipe, which a socket notifier reads. One object at a time; the
/// default handling comes back when it goes.
class TerminationSignals final : public QObject {
    Q_OBJECT
  public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    /// False when the pipe or the handlers could not be set up; the signals then end the program
    /// as before.
    bool isActive() const { return notifier_ != nullptr; }

  signals:
    void received(int signalNumber);

  private:
    void OnReadable();

    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace marvend
