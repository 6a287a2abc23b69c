// SPDX-License-Identifier: MIT
#include "cli/supervisor_gate.h"

#include "storage/group_password.h"

namespace marvend {

// Starts with an empty `typed`, so whenever this gate needs a password it reads one from `source`.
bool PassSupervisorGate(const LoadedSchedule& schedule, PasswordSource source,
                        std::string& message) {
    std::optional<std::string> typed;
    return PassSupervisorGate(schedule, source, typed, message);
}

bool PassSupervisorGate(const LoadedSchedule& schedule, PasswordSource source,
                        std::optional<std::string>& typed, std::string& message) {
    const std::string& stored = schedule.file.password;
    // A password is asked only for a group schedule whose stored password is not empty; any other
    // schedule passes without reading from `source`.
    if (schedule.kind != ScheduleKind::GroupKind || stored.empty()) {
        return true;
    }
    // A text kept in `typed` from an earlier try is used again without reading, so a retry does
    // not read the source a second time; when reading fails, `typed` stays empty and `message` is
    // whatever ReadPassword set.
    if (!typed) {
        typed = ReadPassword(source, "Password: ", message);
        if (!typed) {
            return false;
        }
    }
    if (!CheckPassword(*typed, stored)) {
        message = "Password incorrect";
        return false;
    }
    return true;
}

bool AskNewGroupPassword(PasswordSource source, std::string& stored, std::string& message) {
    const auto first = ReadPassword(source, "Password: ", message);
    if (!first) {
        return false;
    }
    // From standard input the first text is compared with itself, so only the terminal asks a
    // second time.
    std::string second = *first;
    if (source == PasswordSource::Terminal) {
        const auto again = ReadPassword(source, "Re-enter: ", message);
        if (!again) {
            return false;
        }
        second = *again;
    }
    // The dialog reads each field with room for 24 characters, so only the cut texts must match.
    const std::string a = CutPassword(*first);
    if (a != CutPassword(second)) {
        message = "Passwords do not match...please re-enter";
        return false;
    }
    // The match is checked before emptiness, so two different texts report the mismatch even when
    // one of them is empty.
    if (a.empty()) {
        message = "Password required for group file";
        return false;
    }
    const auto made = MakeStoredPassword(a);
    if (!made) {
        message = "The password cannot be stored (out of memory)";
        return false;
    }
    // `stored` is assigned only here, so every failing path leaves the caller's string as it was.
    stored = *made;
    return true;
}

}  // namespace marvend
