// SPDX-License-Identifier: MIT
#include "files/kept_changes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace marvend {

KeptCopy KeptCopyIn(const std::filesystem::path& configDir, ScheduleKind kind) {
    const bool group = kind == ScheduleKind::GroupKind;
    KeptCopy kept;
    // Any kind other than GroupKind is treated as PrivateKind, so it gets the PRIVATE names below.
    kept.kind = group ? ScheduleKind::GroupKind : ScheduleKind::PrivateKind;
    kept.copyPath = configDir / (group ? "RECOVER-GROUP.MVD" : "RECOVER-PRIVATE.MVD");
    kept.notePath = configDir / (group ? "RECOVER-GROUP.PATH" : "RECOVER-PRIVATE.PATH");
    kept.stampPath = configDir / (group ? "RECOVER-GROUP.STAMP" : "RECOVER-PRIVATE.STAMP");
    return kept;
}

namespace {

/// One line of five numbers; an empty text for no stamp.
std::string StampText(const std::optional<FileStamp>& stamp) {
    if (!stamp) {
        return {};
    }
    std::ostringstream text;
    // ReadStamp reads the five fields back in this same order, so the two must change together.
    text << stamp->modifiedSeconds << ' ' << stamp->modifiedNanoseconds << ' ' << stamp->size << ' '
         << stamp->device << ' ' << stamp->inode << '\n';
    return text.str();
}

std::optional<FileStamp> ReadStamp(const std::filesystem::path& path) {
    std::ifstream in(path);
    FileStamp stamp;
    // An absent stamp file, the empty text written for no stamp, or any field that does not parse
    // gives no stamp.
    if (in >> stamp.modifiedSeconds >> stamp.modifiedNanoseconds >> stamp.size >> stamp.device >>
        stamp.inode) {
        return stamp;
    }
    return std::nullopt;
}

}  // namespace

SaveResult KeepSchedule(const KeptCopy& kept, std::string_view originalPath,
                        const std::optional<FileStamp>& stamp, const MarvendEventList& list,
                        std::string_view password) {
    std::error_code ignored;
    // A failure here is left to the save below, which then fails and reports it.
    std::filesystem::create_directories(kept.copyPath.parent_path(), ignored);
    // New files are the user's alone: the group schedule's password form goes in the copy too.
    const mode_t previous = ::umask(077);
    SaveResult saved = SaveScheduleFile(kept.copyPath.string(), kept.kind, list, password);
    // Each step runs only after the one before succeeded, so the result is the first failure, and
    // a failed copy writes no stamp or note.
    if (saved.ok()) {
        saved = SaveFileSafely(kept.stampPath.string(), StampText(stamp));
    }
    if (saved.ok()) {
        saved = SaveFileSafely(kept.notePath.string(), originalPath);
    }
    ::umask(previous);
    return saved;
}

std::optional<KeptSchedule> ReadKeptSchedule(const KeptCopy& kept) {
    std::error_code error;
    // Without the copy there is nothing to offer, even if a note or stamp is left over.
    if (!std::filesystem::is_regular_file(kept.copyPath, error)) {
        return std::nullopt;
    }
    KeptSchedule found;
    std::ifstream note(kept.notePath, std::ios::binary);
    // A missing note reads as empty, which is shown as an untitled schedule.
    found.originalPath.assign(std::istreambuf_iterator<char>(note), {});
    found.read = ReadScheduleFile(kept.copyPath.string(), kept.kind, HeaderRule::Open);
    found.stamp = ReadStamp(kept.stampPath);
    return found;
}

void DiscardKeptCopy(const KeptCopy& kept) {
    std::error_code ignored;
    // Each removal stands alone; a file already gone is not an error.
    std::filesystem::remove(kept.copyPath, ignored);
    std::filesystem::remove(kept.notePath, ignored);
    std::filesystem::remove(kept.stampPath, ignored);
}

std::string KeptChangesQuestion(std::string_view originalPath) {
    const std::string_view file = originalPath.empty() ? "(untitled)" : originalPath;
    return "Unsaved changes to " + std::string(file) +
           " were kept when Marvend was stopped. Restore them?";
}

}  // namespace marvend
