// SPDX-License-Identifier: MIT
#include "storage/safe_save.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace marvend {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as bytes; a path that cannot be opened gives an empty string.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteAll(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Sorted names, so a test can tell that no temporary file was left beside the saved one.
std::vector<std::string> Names(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Makes `items` events that differ only in their first value, 1000 + i, and all carry `text`.
MarvendEventList ListOf(int items, const std::string& text) {
    MarvendEventList list;
    for (int i = 0; i < items; ++i) {
        list.AddItem(
            std::make_unique<MarvendEvent>(1000 + i, 0, 0, 2000, 1, 0, 1, 0x3E, text, "/tmp"));
    }
    return list;
}

// The bytes a save should put on disk, made by WriteSchedule directly.
std::string Bytes(ScheduleKind kind, const MarvendEventList& list) {
    std::string bytes;
    EXPECT_TRUE(WriteSchedule(bytes, kind, list).ok());
    return bytes;
}

class SafeSave : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the Xs in place, so `pattern` becomes the new folder's path.
        std::string pattern = (fs::path(::testing::TempDir()) / "marvend-save-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        file_ = dir_ / "SCHEDULE.MVD";
    }
    // One test leaves the folder at 0555, and remove_all could not delete its contents without
    // write permission.
    void TearDown() override {
        ::chmod(dir_.c_str(), 0755);
        fs::remove_all(dir_);
    }

    fs::path dir_;
    fs::path file_;
};

TEST_F(SafeSave, WritesANewFileAndReportsItsTime) {
    const MarvendEventList list = ListOf(3, "notepad.exe");
    const SaveResult saved = SaveScheduleFile(file_, ScheduleKind::PrivateKind, list);
    ASSERT_TRUE(saved.ok()) << saved.message;
    EXPECT_EQ(ReadAll(file_), Bytes(ScheduleKind::PrivateKind, list));
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"SCHEDULE.MVD"});

    struct stat info {};
    ASSERT_EQ(::stat(file_.c_str(), &info), 0);
    // The reported time must be the modification time the file really got.
    EXPECT_EQ(saved.modifiedSeconds, info.st_mtim.tv_sec);
    // The umask can only be read by setting it, so it is restored at once; a new file gets 0666
    // less the mask, e.g. 0644 under 022.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);

    const ScheduleReadResult read = ReadScheduleFile(file_, ScheduleKind::PrivateKind);
    ASSERT_TRUE(read.ok()) << read.message;
    EXPECT_EQ(read.file.list.size(), 3u);
}

TEST_F(SafeSave, ReplacingKeepsThePermissions) {
    WriteAll(file_, "old");
    ASSERT_EQ(::chmod(file_.c_str(), 0640), 0);
    ASSERT_TRUE(SaveFileSafely(file_, "new contents").ok());
    EXPECT_EQ(ReadAll(file_), "new contents");
    struct stat info {};
    ASSERT_EQ(::stat(file_.c_str(), &info), 0);
    // Masking with 07777 also checks the special bits, so exactly 0640 must have been kept.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// A chain file_ → middle.mvd (absolute) → real/TARGET.MVD (relative): the save must replace the
// last target, keep both links as links, and leave no temporary file in real/.
TEST_F(SafeSave, WritesThroughSymbolicLinks) {
    fs::create_directory(dir_ / "real");
    WriteAll(dir_ / "real" / "TARGET.MVD", "old");
    fs::create_symlink("real/TARGET.MVD", dir_ / "middle.mvd");
    fs::create_symlink(dir_ / "middle.mvd", file_);
    fs::create_symlink("NOT-YET.MVD", dir_ / "dangling.mvd");

    ASSERT_TRUE(SaveFileSafely(file_, "through the links").ok());
    EXPECT_TRUE(fs::is_symlink(file_));
    EXPECT_TRUE(fs::is_symlink(dir_ / "middle.mvd"));
    EXPECT_EQ(ReadAll(dir_ / "real" / "TARGET.MVD"), "through the links");
    EXPECT_EQ(Names(dir_ / "real"), std::vector<std::string>{"TARGET.MVD"});

    // A dangling link gets its target created, resolved relative to the link's folder.
    ASSERT_TRUE(SaveFileSafely(dir_ / "dangling.mvd", "created").ok());
    EXPECT_TRUE(fs::is_symlink(dir_ / "dangling.mvd"));
    EXPECT_EQ(ReadAll(dir_ / "NOT-YET.MVD"), "created");

    fs::create_symlink("loop.mvd", dir_ / "loop.mvd");
    // A link to itself never resolves, so the save is refused as CannotCreate.
    EXPECT_EQ(SaveFileSafely(dir_ / "loop.mvd", "x").status, SaveStatus::CannotCreate);
}

TEST_F(SafeSave, PlacesThatCannotTakeAFileAreRefusedBeforeWriting) {
    fs::create_directory(dir_ / "folder.mvd");
    // A folder, a path whose parent folder is missing, and an empty path.
    for (const fs::path& path : {dir_ / "folder.mvd", dir_ / "missing" / "A.MVD", fs::path()}) {
        const SaveResult result = SaveFileSafely(path, "x");
        EXPECT_EQ(result.status, SaveStatus::CannotCreate) << path;
        EXPECT_FALSE(result.message.empty());
    }
    // None of the refused saves created anything.
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"folder.mvd"});
}

TEST_F(SafeSave, TooManyItemsFailBeforeTheDiskIsTouched) {
    WriteAll(file_, "old");
    // Too many items fail with WriteFailed while the old file and the folder stay as they were.
    const SaveResult result = SaveScheduleFile(file_, ScheduleKind::PrivateKind, ListOf(32763, ""));
    EXPECT_EQ(result.status, SaveStatus::WriteFailed);
    EXPECT_EQ(ReadAll(file_), "old");
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"SCHEDULE.MVD"});
}

// Real system calls, except that one chosen step fails with a chosen reason.
class FailingFileSystem : public SaveFileSystem {
  public:
    // One step for each SaveFileSystem call that FailingFileSystem overrides; the first matching
    // call fails with `error`.
    enum class Step { Access, Create, ChangeMode, Write, DataSync, Fstat, Close, Rename, SyncDir };
    FailingFileSystem(Step step, int error) : step_(step), error_(error) {}

    int Access(const std::string& path, int mode) override {
        return Fails(Step::Access) ? -1 : SaveFileSystem::Access(path, mode);
    }
    int CreateExclusive(const std::string& path, mode_t mode) override {
        return Fails(Step::Create) ? -1 : SaveFileSystem::CreateExclusive(path, mode);
    }
    int ChangeMode(int fd, mode_t mode) override {
        return Fails(Step::ChangeMode) ? -1 : SaveFileSystem::ChangeMode(fd, mode);
    }
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        // The disk fills up half-way: the first call writes part of the bytes.
        if (step_ == Step::Write && writes_++ > 0) {
            errno = error_;
            return -1;
        }
        // Only half the bytes go out, so the save must call Write again, and that call fails.
        return SaveFileSystem::Write(fd, data, step_ == Step::Write ? size / 2 : size);
    }
    int DataSync(int fd) override {
        return Fails(Step::DataSync) ? -1 : SaveFileSystem::DataSync(fd);
    }
    int Fstat(int fd, struct stat& info) override {
        return Fails(Step::Fstat) ? -1 : SaveFileSystem::Fstat(fd, info);
    }
    int Close(int fd) override {
        // The descriptor is really closed before the failure is reported, so only the return value
        // is false.
        const int closed = SaveFileSystem::Close(fd);
        return Fails(Step::Close) ? -1 : closed;
    }
    int Rename(const std::string& from, const std::string& to) override {
        return Fails(Step::Rename) ? -1 : SaveFileSystem::Rename(from, to);
    }
    int SyncDirectory(const std::string& directory) override {
        return Fails(Step::SyncDir) ? -1 : SaveFileSystem::SyncDirectory(directory);
    }

  private:
    // errno is set so the save's message can quote the chosen error's text.
    bool Fails(Step step) {
        if (step != step_) {
            return false;
        }
        errno = error_;
        return true;
    }
    Step step_;
    int error_;
    int writes_ = 0;
};

TEST_F(SafeSave, AFailingStepLeavesTheOldFileAsItWas) {
    using Step = FailingFileSystem::Step;
    struct Case {
        Step step;
        int error;
        SaveStatus status;
    };
    const std::vector<Case> cases = {
        {Step::Access, EACCES, SaveStatus::CannotCreate},
        {Step::Create, EROFS, SaveStatus::CannotCreate},
        {Step::ChangeMode, EPERM, SaveStatus::WriteFailed},
        {Step::Write, ENOSPC, SaveStatus::WriteFailed},
        {Step::DataSync, EIO, SaveStatus::WriteFailed},
        {Step::Fstat, EIO, SaveStatus::WriteFailed},
        {Step::Close, EIO, SaveStatus::WriteFailed},
        {Step::Rename, EXDEV, SaveStatus::WriteFailed},
    };
    // The replacement is much longer than the old file, so a partial or misplaced write would show
    // in the comparison.
    const std::string old = Bytes(ScheduleKind::GroupKind, ListOf(2, "old"));
    const MarvendEventList replacement = ListOf(50, "a longer text for the new schedule");
    for (const Case& c : cases) {
        // The old file is written anew for each case, so one case cannot affect the next.
        WriteAll(file_, old);
        FailingFileSystem failing(c.step, c.error);
        const SaveResult result =
            SaveScheduleFile(file_, ScheduleKind::GroupKind, replacement, "", failing);
        const int step = static_cast<int>(c.step);
        EXPECT_EQ(result.status, c.status) << "step " << step;
        // The message must carry strerror of the injected error.
        EXPECT_NE(result.message.find(std::strerror(c.error)), std::string::npos)
            << "step " << step << ": " << result.message;
        EXPECT_EQ(ReadAll(file_), old) << "step " << step;
        // A failed save leaves no temporary file behind.
        EXPECT_EQ(Names(dir_), std::vector<std::string>{"SCHEDULE.MVD"}) << "step " << step;
    }
}

// A sticky folder refuses to rename over another user's file, and a folder the user may not
// create files in refuses the temporary file; a file the user may write is then written in place.
TEST_F(SafeSave, AFolderThatRefusesTheRenameOrTheNewFileGetsTheFileWrittenInPlace) {
    // Each of Rename and Create refused with EPERM or EACCES must fall back to writing the file in
    // place.
    for (const auto step : {FailingFileSystem::Step::Rename, FailingFileSystem::Step::Create}) {
        for (const int error : {EPERM, EACCES}) {
            WriteAll(file_, "the old and longer contents");
            FailingFileSystem refusing(step, error);
            const SaveResult result = SaveFileSafely(file_, "new", refusing);
            EXPECT_TRUE(result.ok()) << result.message;
            EXPECT_TRUE(result.inPlace);
            // Exactly "new": the longer old contents were cut, not just overwritten at the front.
            EXPECT_EQ(ReadAll(file_), "new");
            EXPECT_EQ(Names(dir_), std::vector<std::string>{"SCHEDULE.MVD"});
        }
    }
}

TEST_F(SafeSave, ADirectoryThatCannotBeSyncedIsReportedOnlyForRealErrors) {
    WriteAll(file_, "old");
    // EINVAL from syncing the folder counts as not supported, and the save still succeeds.
    FailingFileSystem unsupported(FailingFileSystem::Step::SyncDir, EINVAL);
    EXPECT_TRUE(SaveFileSafely(file_, "new", unsupported).ok());

    FailingFileSystem broken(FailingFileSystem::Step::SyncDir, EIO);
    const SaveResult result = SaveFileSafely(file_, "newer", broken);
    // EIO is a real failure and is reported, although the new file is already in place.
    EXPECT_EQ(result.status, SaveStatus::WriteFailed);
    EXPECT_EQ(ReadAll(file_), "newer");  // the rename had already happened
}

// Runs `body` in a child process and returns its exit status.
template <typename Body>
int InChild(Body body) {
    // Runs in a child so process-wide settings (limits, user ids, permissions) cannot leak into
    // later tests.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A death by signal becomes 100 + the signal number, apart from the small exit codes the
    // bodies return.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

TEST_F(SafeSave, AFullDiskLeavesTheOldFile) {
    const std::string old = Bytes(ScheduleKind::PrivateKind, ListOf(2, "old"));
    WriteAll(file_, old);
    // The file size limit makes the kernel refuse writes past 4 KiB, as a full disk would.
    const int status = InChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        // SIGXFSZ is ignored above, so a write past the limit returns an error instead of killing
        // the child.
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const SaveResult result = SaveScheduleFile(file_, ScheduleKind::PrivateKind,
                                                   ListOf(500, "a text to fill the disk"));
        // The child's exit code carries the verdict: 0 only when the save reported WriteFailed.
        return result.status == SaveStatus::WriteFailed ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    // The parent checks that the old file survived whole and no temporary file was left.
    EXPECT_EQ(ReadAll(file_), old);
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"SCHEDULE.MVD"});
}

// A folder the user may not create files in, holding a file the user may write: the file is
// written over in place. A file the user may not write is refused and left as it was.
TEST_F(SafeSave, AFolderThatRefusesNewFilesGetsAWritableFileWrittenInPlace) {
    WriteAll(file_, "the old and longer contents");
    ASSERT_EQ(::chmod(file_.c_str(), 0666), 0);
    // The folder refuses new files while the file itself stays writable.
    ASSERT_EQ(::chmod(dir_.c_str(), 0555), 0);
    // Permissions do not bind the superuser, so the saving child gives that up first.
    auto saveAsNobody = [&](const char* bytes) {
        return InChild([&] {
            // As root the child switches group before user, since after setuid it could no longer
            // change the group; exit code 2 if either fails.
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
                return 2;
            }
            const SaveResult result = SaveFileSafely(file_, bytes);
            // Exit codes: 0 written in place, 3 saved another way, 10 + status on failure.
            return result.ok() ? (result.inPlace ? 0 : 3) : 10 + static_cast<int>(result.status);
        });
    };
    EXPECT_EQ(saveAsNobody("new"), 0);
    EXPECT_EQ(ReadAll(file_), "new");

    ASSERT_EQ(::chmod(file_.c_str(), 0444), 0);
    // A read-only file in a folder refusing new files cannot be saved at all.
    EXPECT_EQ(saveAsNobody("newer"), 10 + static_cast<int>(SaveStatus::CannotCreate));
    EXPECT_EQ(ReadAll(file_), "new");
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"SCHEDULE.MVD"});
}

TEST_F(SafeSave, KilledSavesLeaveTheOldOrTheNewFile) {
    // Many items make files large enough that a kill often lands in the middle of a save.
    const MarvendEventList first = ListOf(400, "the first schedule's command line, 40 b");
    const MarvendEventList second = ListOf(300, "the second schedule's message text");
    const std::string firstBytes = Bytes(ScheduleKind::GroupKind, first);
    const std::string secondBytes = Bytes(ScheduleKind::GroupKind, second);
    ASSERT_TRUE(SaveFileSafely(file_, firstBytes).ok());

    // A fixed seed gives the same delays and kill points on every run.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayMicros(0, 3000);
    std::uniform_int_distribution<int> savesBeforeKill(1, 2);
    int seenFirst = 0;
    int seenSecond = 0;
    for (int round = 0; round < 300; ++round) {
        int done[2];
        ASSERT_EQ(::pipe(done), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child saves forever, the second schedule first and then alternating, writing one
        // byte to the pipe after each save.
        if (pid == 0) {
            ::close(done[0]);
            for (int i = 0;; ++i) {
                SaveFileSafely(file_, i % 2 == 0 ? secondBytes : firstBytes);
                const char mark = 's';
                (void)!::write(done[1], &mark, 1);
            }
        }
        ::close(done[1]);
        // Let one or two saves finish, however slow the machine is, so both schedules take their
        // turn; then kill the saver at a random moment of the saves that follow.
        const int wanted = savesBeforeKill(random);
        // The parent closed its own write end, so a read of 0 means the child is gone.
        for (int finished = 0; finished < wanted;) {
            char mark;
            const ssize_t got = ::read(done[0], &mark, 1);
            if (got == 1) {
                ++finished;
            } else if (got == 0) {
                break;  // the saver died on its own; the file is checked all the same
            }
        }
        ::usleep(static_cast<useconds_t>(delayMicros(random)));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        ::close(done[0]);

        // Whatever moment the kill hit, the file must be one complete schedule, never a mix or a
        // truncated one.
        const std::string now = ReadAll(file_);
        ASSERT_TRUE(now == firstBytes || now == secondBytes)
            << "round " << round << ": a file of " << now.size() << " bytes";
        (now == firstBytes ? seenFirst : seenSecond)++;
    }
    // Both outcomes occurred, so the kills really landed in the middle of saving.
    EXPECT_GT(seenFirst, 0);
    EXPECT_GT(seenSecond, 0);
}

}  // namespace
}  // namespace marvend
