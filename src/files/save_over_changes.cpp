// SPDX-License-Identifier: MIT
#include "files/save_over_changes.h"

#include "files/file_messages.h"

namespace marvend {

std::optional<StampedSave> SaveOverChanges(
    UiHost& host, const std::string& path, SaveGuard& guard,
    const std::function<std::optional<StampedSave>()>& attempt,
    const std::function<void()>& openTheirs) {
    for (;;) {
        std::optional<StampedSave> saved = attempt();
        if (!saved || saved->result.status != SaveStatus::Changed) {
            return saved;
        }
        // Another workstation saved the file since this copy read or wrote it: nothing was
        // written, and only the user decides whose schedule the file keeps.
        switch (AskAboutChangedFile(host, path)) {
            case YesNoCancel::Yes:
                guard.expected = saved->result.found;
                continue;
            case YesNoCancel::No:
                openTheirs();
                return std::nullopt;
            case YesNoCancel::Cancel:
                return std::nullopt;
        }
    }
}

}  // namespace marvend
