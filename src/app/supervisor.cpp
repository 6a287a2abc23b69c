// SPDX-License-Identifier: MIT
#include "app/supervisor.h"

#include "storage/group_password.h"

namespace marvend {

bool NewPasswordCheck::Accept(std::string_view password, std::string_view reentered) {
    // Each field counts its first 24 characters only, so two texts that differ after those match.
    const std::string first = CutPassword(password);
    const std::string second = CutPassword(reentered);
    if (first != second) {
        host_.ShowMessage("Password Mismatch", "Passwords do not match...please re-enter",
                          MessageIcon::None);
        return false;
    }
    if (first.empty()) {
        host_.ShowMessage("Password Required", "Password required for group file",
                          MessageIcon::None);
        return false;
    }
    auto stored = MakeStoredPassword(first);
    if (!stored) {
        host_.ShowMessage("Group File Password", "The password could not be stored; try again.",
                          MessageIcon::Stop);
        return false;
    }
    result_ = std::move(*stored);
    return true;
}

bool GroupPasswordCheck::Accept(std::string_view password) {
    if (!CheckPassword(password, stored_)) {
        host_.ShowMessage("Password", "Password incorrect", MessageIcon::None);
        return false;
    }
    return true;
}

bool AskGroupPassword(UiHost& host, std::string& stored) {
    if (stored.empty()) {
        NewPasswordCheck check(host);
        if (!host.RunPasswordSetDialog(check)) {
            return false;
        }
        stored = check.result();
        return true;
    }
    GroupPasswordCheck check(host, stored);
    return host.RunPasswordDialog(check);
}

bool RequireSupervisor(MainWindowState& state, UiHost& host) {
    const bool wasGroupMode = state.groupMode;
    const std::string file = state.groupFile;
    while (true) {
        // The dialog works on a copy: the group refresh may bring another workstation's password
        // while it is open, and a password given against the old one must not unlock the new.
        const std::string before = state.groupPassword;
        std::string stored = before;
        const bool given = AskGroupPassword(host, stored);
        // A refresh that ended group mode under the dialog (the file is no longer a group file)
        // has said so; the command that asked is refused and nothing more is asked.
        if (wasGroupMode && (!state.groupMode || state.groupFile != file)) {
            return false;
        }
        if (!given) {
            return state.supervisor;
        }
        if (state.groupPassword == before) {
            state.groupPassword = std::move(stored);
            state.supervisor = true;
            host.StateChanged();
            return true;
        }
    }
}

}  // namespace marvend
