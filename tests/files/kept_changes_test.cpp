// SPDX-License-Identifier: MIT
#include "files/kept_changes.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

#include "app/main_window_core.h"
#include "files/file_flow_fixture.h"
#include "files/file_messages.h"
#include "support/fake_clock.h"
#include "support/recording_executor.h"

namespace marvend {
namespace {

using namespace file_flow;
using Strings = std::vector<std::string>;

/// One start of the program over the configuration directory `config`, answering its questions
/// from `answers`.
struct Start {
    // The scripted yes/no answers are installed before Create runs, because Create is where the
    // questions about kept changes are asked; an empty deque means the start must ask nothing.
    Start(const std::string& config, std::deque<bool> answers)
        : paths(SettingsPathsIn(config, "marvend")) {
        host.yesNoAnswers = std::move(answers);
        core.Attach(executor, files);
        EXPECT_TRUE(core.Create({}).ok);
    }

    SettingsPaths paths;
    FakeClock clock;
    ScriptedUiHost host;
    RecordingExecutor executor;
    MainWindowState state;
    // Members are built in declaration order, so paths, clock, host and state already exist when
    // core and files are built from them; moving these two lines above those members would hand
    // them unbuilt objects.
    MainWindowCore core{state, host, clock, paths};
    ScheduleFileCommands files{state, host, paths};
};

/// A private and a group file, both remembered, both with changes not yet saved when the program
/// is stopped without questions.
class KeptChangesTest : public testing::Test {
  protected:
    // Both files are written to the share folder and named in the settings file, so every Start
    // opens them on its own; the group file is given the password "form", which the restore test
    // expects back.
    void SetUp() override {
        privateBytes = ScheduleBytes(ScheduleKind::PrivateKind, {"mine"});
        groupBytes = ScheduleBytes(ScheduleKind::GroupKind, {"shared"}, "form");
        WriteBytes(privatePath, privateBytes);
        WriteBytes(groupPath, groupBytes);
        WriteBytes(config / "MARVEND.INI",
                   "[Options]\nPrivateFile=" + privatePath + "\nGroupFile=" + groupPath + "\n");
    }

    /// Starts, changes both schedules and ends without questions.
    void StopWithChanges() {
        // No answers are scripted, so any question during this start would go unanswered;
        // groupMode shows the remembered group file was opened.
        Start first(config.path(), {});
        ASSERT_TRUE(first.state.groupMode);
        AddPrivateItem(first.state, "unsaved private");
        // The group edit is made with supervisor set, while the restore test checks that
        // supervisor comes back false.
        first.state.supervisor = true;
        AddGroupItem(first.state, "unsaved group");
        // With right 530 and left 30, the settings file is expected to hold X=30 and Width=500.
        first.state.windowRect = {30, 40, 530, 440};
        EXPECT_EQ(first.core.EndWithoutQuestions(), "");
        EXPECT_TRUE(first.core.destroyed());
        // The program must end exactly once and show no dialogue on the way.
        EXPECT_EQ(first.host.EventsStartingWith("end-program").size(), 1u);
        EXPECT_TRUE(first.host.Dialogue().empty()) << "nothing is asked or shown";
    }

    // The settings folder and the share are separate folders, so the kept copies, which live
    // beside the settings, are never mixed up with the user's schedule files.
    TempDir config;
    TempDir share;
    std::string privatePath = share / "mine.mvd";
    std::string groupPath = share / "group.mvd";
    std::string privateBytes;
    std::string groupBytes;
};

TEST_F(KeptChangesTest, StoppedWithoutQuestionsKeepsKeysAndChangesBesideTheFiles) {
    StopWithChanges();
    const std::string ini = TempDir::ReadFile(config / "MARVEND.INI");
    EXPECT_NE(ini.find("PrivateFile=" + privatePath), std::string::npos) << ini;
    EXPECT_NE(ini.find("GroupFile=" + groupPath), std::string::npos) << ini;
    EXPECT_NE(ini.find("X=30"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Width=500"), std::string::npos) << ini;
    // The user's own files and the shared group file are untouched.
    EXPECT_EQ(TempDir::ReadFile(privatePath), privateBytes);
    EXPECT_EQ(TempDir::ReadFile(groupPath), groupBytes);
    // Masking with perms::all drops the type bits, leaving just the access bits: the kept copy may
    // be read and written by its owner and by no one else.
    const KeptCopy copy = KeptCopyIn(config.path(), ScheduleKind::PrivateKind);
    EXPECT_EQ(std::filesystem::status(copy.copyPath).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// Two yes answers, one per question, in this order: private file first, then group file.
TEST_F(KeptChangesTest, YesAtTheNextStartPutsTheChangesBackUnsaved) {
    StopWithChanges();
    Start next(config.path(), {true, true});
    EXPECT_EQ(next.host.Dialogue(),
              (Strings{"ask:Marvend|Unsaved changes to " + privatePath +
                           " were kept when Marvend was stopped. Restore them?",
                       "ask:Marvend|Unsaved changes to " + groupPath +
                           " were kept when Marvend was stopped. Restore them?"}));
    const MainWindowState& state = next.state;
    EXPECT_EQ(Texts(state.privateList), (Strings{"mine", "unsaved private"}));
    EXPECT_EQ(state.privateListBox.GetCount(), 2);
    EXPECT_EQ(state.privateFile, privatePath);
    EXPECT_TRUE(state.privateModified);
    EXPECT_EQ(Texts(state.groupList), (Strings{"shared", "unsaved group"}));
    EXPECT_EQ(state.groupPassword, "form");
    EXPECT_EQ(state.groupFile, groupPath);
    EXPECT_TRUE(state.groupMode);
    EXPECT_TRUE(state.groupModified);
    // Supervisor rights are not restored with the group changes, even though the edit was made
    // with them.
    EXPECT_FALSE(state.supervisor);

    // Offered once: the copies are gone.
    Start third(config.path(), {});
    EXPECT_TRUE(third.host.Dialogue().empty());
    EXPECT_TRUE(third.host.AllAnswersUsed());
}

TEST_F(KeptChangesTest, NoDiscardsTheCopiesAndKeepsTheFilesAsSaved) {
    StopWithChanges();
    Start next(config.path(), {false, false});
    EXPECT_EQ(Texts(next.state.privateList), Strings{"mine"});
    EXPECT_FALSE(next.state.privateModified);
    EXPECT_EQ(Texts(next.state.groupList), Strings{"shared"});
    EXPECT_FALSE(next.state.groupModified);
    // After No, neither kind leaves a kept copy behind in the settings folder.
    for (ScheduleKind kind : {ScheduleKind::PrivateKind, ScheduleKind::GroupKind}) {
        EXPECT_FALSE(std::filesystem::exists(KeptCopyIn(config.path(), kind).copyPath));
    }
}

// Builds the dialogue entry expected when a save would overwrite a version saved elsewhere.
std::string Question(const std::string& path) {
    return "ask:Marvend|" + ChangedFileQuestion(path);
}

// The restored changes were made on the files as they were before the stop: saving them asks
// before overwriting a version another workstation saved since, and asks nothing otherwise, also
// when the same version is found anew (a share mounted again: new device and inode numbers).
enum class Since { Nothing, AnotherWorkstationSaved, SameVersionFoundAnew };

// Gives each case a readable name for the test names and for failure output.
const char* NameOf(Since since) {
    switch (since) {
        case Since::Nothing:
            return "Nothing";
        case Since::AnotherWorkstationSaved:
            return "AnotherWorkstationSaved";
        case Since::SameVersionFoundAnew:
            return "SameVersionFoundAnew";
    }
    // Reached only for a value outside the three enumerators.
    return "";
}

// Lets googletest print the parameter by name in failure messages rather than as raw bytes.
void PrintTo(Since since, std::ostream* out) {
    *out << NameOf(since);
}

// Reuses the two-file setup of KeptChangesTest and adds the Since parameter.
class KeptVersionTest : public KeptChangesTest, public testing::WithParamInterface<Since> {};

TEST_P(KeptVersionTest, SavingRestoredChangesAsksOnlyAboutAnotherWorkstationsLaterSave) {
    const Since since = GetParam();
    {
        StopWithChanges();
        if (since == Since::AnotherWorkstationSaved) {
            // A second workstation opens, edits and saves both files after the stop, so each now
            // holds a version newer than the one the kept changes were made on.
            Workstation other;
            ASSERT_TRUE(other.privateFiles.OpenPrivateFile(privatePath));
            AddPrivateItem(other.state, "other's private");
            other.privateFiles.Save();
            ASSERT_TRUE(other.groupFiles.OpenGroupFile(groupPath));
            other.state.supervisor = true;
            AddGroupItem(other.state, "other's group");
            other.groupFiles.SaveGroup();
            ASSERT_TRUE(Shown(other.host).empty()) << "the other workstation's copy was current";
        } else if (since == Since::SameVersionFoundAnew) {
            // Each file is copied to a new file, given the old access and modification times, then
            // renamed over the original: same bytes and same time, but a new inode.
            for (const std::string& path : {privatePath, groupPath}) {
                struct stat before {};
                ASSERT_EQ(::stat(path.c_str(), &before), 0);
                const std::string moved = path + ".moved";
                WriteBytes(moved, TempDir::ReadFile(path));
                const timespec times[2] = {before.st_atim, before.st_mtim};
                ASSERT_EQ(::utimensat(AT_FDCWD, moved.c_str(), times, 0), 0);
                ASSERT_EQ(std::rename(moved.c_str(), path.c_str()), 0);
            }
        }
        // Taken after any change by the other workstation, so the Cancel case can check that
        // nothing more was written.
        const std::string privateNow = TempDir::ReadFile(privatePath);
        const std::string groupNow = TempDir::ReadFile(groupPath);

        Start next(config.path(), {true, true});
        // Clears the two restore questions, so Shown sees only what the saves show.
        next.host.events.clear();
        // One Cancel for each overwrite question the two saves may ask.
        next.host.yesNoCancelAnswers = {YesNoCancel::Cancel, YesNoCancel::Cancel};
        next.files.privateFiles().Save();
        next.files.groupFiles().SaveGroup();
        if (since == Since::AnotherWorkstationSaved) {
            EXPECT_EQ(Shown(next.host), (Strings{Question(privatePath), Question(groupPath)}));
            // Cancel: nothing written, the restored changes still unsaved.
            EXPECT_EQ(TempDir::ReadFile(privatePath), privateNow);
            EXPECT_EQ(TempDir::ReadFile(groupPath), groupNow);
            EXPECT_TRUE(next.state.privateModified);
            EXPECT_TRUE(next.state.groupModified);
        } else {
            // With no later save elsewhere, both saves go through silently and the files hold the
            // restored edits.
            EXPECT_TRUE(Shown(next.host).empty());
            EXPECT_EQ(Texts(ReadScheduleFile(privatePath, ScheduleKind::PrivateKind).file.list),
                      (Strings{"mine", "unsaved private"}));
            EXPECT_EQ(Texts(ReadScheduleFile(groupPath, ScheduleKind::GroupKind).file.list),
                      (Strings{"shared", "unsaved group"}));
        }
    }
}

// Runs the test once per Since value, naming each run by NameOf.
INSTANTIATE_TEST_SUITE_P(AfterTheStop, KeptVersionTest,
                         testing::Values(Since::Nothing, Since::AnotherWorkstationSaved,
                                         Since::SameVersionFoundAnew),
                         [](const testing::TestParamInfo<Since>& info) {
                             return NameOf(info.param);
                         });

// A stop with nothing unsaved leaves no kept copy; an edit on a schedule never saved is kept and
// comes back with no file name.
TEST_F(KeptChangesTest, NothingUnsavedKeepsNothingAndAUntitledScheduleComesBackUntitled) {
    {
        Start first(config.path(), {});
        first.core.EndWithoutQuestions();
    }
    EXPECT_FALSE(ReadKeptSchedule(KeptCopyIn(config.path(), ScheduleKind::PrivateKind)));

    // LoadOnStartup=NO keeps the program from opening the remembered files, so the edit is made on
    // an untitled schedule.
    WriteBytes(config / "MARVEND.INI", "[Options]\nLoadOnStartup=NO\n");
    {
        Start first(config.path(), {});
        AddPrivateItem(first.state, "never saved");
        first.core.EndWithoutQuestions();
    }
    Start next(config.path(), {true});
    EXPECT_EQ(next.host.Dialogue(),
              Strings{"ask:Marvend|Unsaved changes to (untitled) were kept when Marvend was "
                      "stopped. Restore them?"});
    EXPECT_EQ(Texts(next.state.privateList), Strings{"never saved"});
    EXPECT_EQ(next.state.privateFile, "");
    EXPECT_TRUE(next.state.privateModified);
}

// A copy that is not a schedule, with a note naming the private file: after Yes, a message follows
// the question, the schedule opened from the settings file stays as saved, and the bad copy is
// kept.
TEST_F(KeptChangesTest, ADamagedCopyIsReportedAndLeftInPlace) {
    const KeptCopy copy = KeptCopyIn(config.path(), ScheduleKind::PrivateKind);
    WriteBytes(copy.copyPath.string(), "not a schedule");
    WriteBytes(copy.notePath.string(), privatePath);
    Start next(config.path(), {true});
    ASSERT_EQ(next.host.Dialogue().size(), 2u);
    EXPECT_TRUE(next.host.Dialogue()[1].starts_with("message:marvend|The kept changes in "));
    EXPECT_EQ(Texts(next.state.privateList), Strings{"mine"});
    EXPECT_TRUE(std::filesystem::exists(copy.copyPath));
}

}  // namespace
}  // namespace marvend
