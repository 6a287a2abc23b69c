// SPDX-License-Identifier: MIT
#include "app/supervisor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "storage/group_password.h"
#include "support/scripted_ui_host.h"

namespace marvend {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(NewPasswordDialog, MismatchIsTestedBeforeEmptinessAndTheDialogStaysOpen) {
    ScriptedUiHost host;
    // Each pair fills the two fields of the new-password dialog, tried in order until one is
    // accepted.
    host.passwordSetTries = {
        std::pair{"", ""},
        std::pair{"", "secret"},
        std::pair{"Secret", "secret"},
        std::pair{"secret", "secret"},
    };
    MainWindowState state;
    EXPECT_TRUE(RequireSupervisor(state, host));
    // ("","") gives Password Required, but ("","secret") gives a mismatch, so the fields are
    // compared before emptiness is tested. ("Secret","secret") also mismatches because case
    // counts.
    EXPECT_THAT(host.Dialogue(),
                ElementsAre("message:Password Required|Password required for group file",
                            "message:Password Mismatch|Passwords do not match...please re-enter",
                            "message:Password Mismatch|Passwords do not match...please re-enter"));
    // None of these messages carries an icon.
    EXPECT_EQ(host.lastMessageIcon, MessageIcon::None);
    EXPECT_TRUE(state.supervisor);
    EXPECT_FALSE(state.groupModified) << "a new password alone changes nothing to save";
    // Only the stored form is kept, never the typed text.
    EXPECT_TRUE(IsPasswordHash(state.groupPassword));
    // The typed text must not appear inside the stored form.
    EXPECT_EQ(state.groupPassword.find("secret"), std::string::npos);
    EXPECT_TRUE(CheckPassword("secret", state.groupPassword));
}

TEST(NewPasswordDialog, CancelLeavesEverythingAsItWas) {
    ScriptedUiHost host;
    // A mismatch and then Cancel: the gate returns false.
    host.passwordSetTries = {std::pair{"a", "b"}, std::nullopt};
    MainWindowState state;
    EXPECT_FALSE(RequireSupervisor(state, host));
    EXPECT_FALSE(state.supervisor);
    // Cancel stores no password.
    EXPECT_TRUE(state.groupPassword.empty());
}

TEST(PasswordDialog, WrongCaseIsRefusedWithoutLimitOnAttempts) {
    ScriptedUiHost host;
    MainWindowState state;
    state.groupPassword = *MakeStoredPassword("Secret");
    // Only the exact case unlocks, and three refusals in a row show that attempts are not limited.
    host.passwordTries = {"secret", "SECRET", "", "Secret"};
    EXPECT_TRUE(RequireSupervisor(state, host));
    // "password" appears only once: the dialog stays open across refusals and only the message
    // repeats.
    EXPECT_THAT(host.events, ElementsAre("password", "message:Password|Password incorrect",
                                         "message:Password|Password incorrect",
                                         "message:Password|Password incorrect"));
    EXPECT_TRUE(state.supervisor);

    ScriptedUiHost cancelled;
    MainWindowState locked;
    locked.groupPassword = state.groupPassword;
    cancelled.passwordTries = {"wrong", std::nullopt};
    EXPECT_FALSE(RequireSupervisor(locked, cancelled));
    EXPECT_FALSE(locked.supervisor);
    // Cancelling leaves the stored password as it was.
    EXPECT_EQ(locked.groupPassword, state.groupPassword);
}

TEST(PasswordDialog, OnlyTheFirst24CharactersCount) {
    ScriptedUiHost host;
    MainWindowState state;
    const std::string first24 = "abcdefghijklmnopqrstuvwx";
    // The two fields differ only after character 24, so they count as matching.
    host.passwordSetTries = {std::pair{first24 + "-set", first24 + "-typed-differently"}};
    ASSERT_TRUE(RequireSupervisor(state, host));
    // Cleared so that RequireSupervisor asks for the password again.
    state.supervisor = false;
    // The characters past the 24th are ignored.
    host.passwordTries = {first24 + "!!!"};
    EXPECT_TRUE(RequireSupervisor(state, host));
    state.supervisor = false;
    // 23 characters are refused, and Cancel then makes the gate return false.
    host.passwordTries = {first24.substr(0, 23), std::nullopt};
    EXPECT_FALSE(RequireSupervisor(state, host));
}

TEST(PasswordDialog, APasswordThatChangesWhileTheDialogIsOpenIsAskedAgain) {
    ScriptedUiHost host;
    MainWindowState state;
    // A refresh reads another workstation's password while the new-password dialog is open.
    bool refreshed = false;
    // duringModal runs while a dialog is open; the first time only, it plants the stored form of
    // "theirs".
    host.duringModal = [&] {
        if (!refreshed) {
            refreshed = true;
            state.groupPassword = *MakeStoredPassword("theirs");
        }
    };
    host.passwordSetTries = {std::pair{"mine", "mine"}};
    host.passwordTries = {"mine", "theirs"};
    // A password now exists, so after the new-password dialog the one-field dialog is asked:
    // "mine" is refused and "theirs" unlocks.
    EXPECT_TRUE(RequireSupervisor(state, host));
    EXPECT_THAT(host.events,
                ElementsAre("password-set", "password", "message:Password|Password incorrect"));
    // The other workstation's password stays stored, not "mine".
    EXPECT_TRUE(CheckPassword("theirs", state.groupPassword));
    // Every scripted answer must have been used.
    EXPECT_TRUE(host.AllAnswersUsed());
}

TEST(SupervisorGate, AskGroupPasswordSetsOnlyOnOk) {
    ScriptedUiHost host;
    std::string stored;
    host.passwordSetTries = {std::nullopt};
    // Cancel leaves stored empty.
    EXPECT_FALSE(AskGroupPassword(host, stored));
    EXPECT_THAT(stored, IsEmpty());
    host.passwordSetTries = {std::pair{"pw", "pw"}};
    EXPECT_TRUE(AskGroupPassword(host, stored));
    // On OK, stored holds a form that CheckPassword accepts for "pw".
    EXPECT_TRUE(CheckPassword("pw", stored));
}

}  // namespace
}  // namespace marvend
