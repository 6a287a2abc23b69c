#include "files/file_messages.h"

namespace marvend {

void ShowFileError(UiHost& host, std::string_view text) {
    host.ShowMessage(kFileErrorCaption, text, MessageIcon::None);
}

void ShowFileNotice(UiHost& host, std::string_view text) {
    host.ShowNotice(kFileErrorCaption, text, MessageIcon::None);
}

void ReportFailedCommand(UiHost& host, std::string_view detail) {
    host.ShowMessage(host.ApplicationName(), detail, MessageIcon::Stop);
}

std::string_view OpenFailureText(ScheduleReadStatus status, ScheduleKind kind) {
    const bool group = kind == ScheduleKind::GroupKind;
    switch (status) {
        case ScheduleReadStatus::Ok:
            return {};
        case ScheduleReadStatus::CannotOpen:
            return group ? kCannotOpenGroupFile : kCannotOpenPrivateFile;
        case ScheduleReadStatus::CannotRead:
        case ScheduleReadStatus::HeaderUnreadable:
        case ScheduleReadStatus::ListUnreadable:
            return kErrorReadingFile;
        case ScheduleReadStatus::NotValid:
            return group ? kNotValidGroupFile : kNotValidPrivateFile;
        case ScheduleReadStatus::TooNew:
            return kNeedNewerVersion;
    }
    return kErrorReadingFile;
}

}  // namespace marvend
