// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "app/main_window_state.h"
#include "app/ui_host.h"

namespace marvend {

/// The OK button of the new-password dialog: both fields must match (tested first, on the texts
/// cut to 24 characters) and must not be empty; then the stored form of the password is made.
/// The typed text is never kept.
class NewPasswordCheck final : public PasswordSetCheck {
  public:
    explicit NewPasswordCheck(UiHost& host) : host_(host) {}
    bool Accept(std::string_view password, std::string_view reentered) override;
    /// The stored form after an accepted OK.
    const std::string& result() const { return result_; }

  private:
    UiHost& host_;
    std::string result_;
};

/// The OK button of the password dialog: the typed text, cut to 24 characters, must match the
/// stored form, letter case included. There is no limit on attempts.
class GroupPasswordCheck final : public PasswordCheck {
  public:
    GroupPasswordCheck(UiHost& host, std::string stored)
        : host_(host), stored_(std::move(stored)) {}
    bool Accept(std::string_view password) override;

  private:
    UiHost& host_;
    std::string stored_;
};

/// Asks for the group password. With no stored password yet the new-password dialog sets one:
/// on OK `stored` becomes its stored form. Otherwise the password dialog checks the typed text
/// against `stored`. True when the dialog ended with OK; on Cancel `stored` is unchanged.
bool AskGroupPassword(UiHost& host, std::string& stored);

/// The gate before every group change: asks for the group password and enters supervisor mode
/// when it is given. Returns `supervisor`. Setting a new password does not mark the group
/// schedule modified. Should the stored password change while the dialog is open (a refresh
/// read another workstation's), the answer counts for nothing and the dialog is asked again.
/// Should group mode end while the dialog is open, the gate is refused: false, no further dialog,
/// supervisor mode not entered.
bool RequireSupervisor(MainWindowState& state, UiHost& host);

}  // namespace marvend
