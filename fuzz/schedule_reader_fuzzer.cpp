// SPDX-License-Identifier: MIT
// Feeds hostile bytes to the schedule reader, as a private and as a group file, with both header
// rules. Whatever reads must survive a write and a second read unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "storage/schedule_file.h"

namespace {

using marvend::HeaderRule;
using marvend::ScheduleKind;
using marvend::ScheduleReadResult;

void ReadAndRoundTrip(std::string_view bytes, ScheduleKind kind, HeaderRule rule) {
    const ScheduleReadResult read = marvend::ReadScheduleBytes(bytes, kind, rule);
    if (!read.ok()) {
        if (!read.file.list.empty() || !read.file.password.empty()) {
            std::abort();  // a failed read hands nothing on
        }
        return;
    }
    std::string written;
    if (!marvend::WriteSchedule(written, kind, read.file.list, read.file.password).ok()) {
        // Only a list longer than a file can hold may fail to be written.
        if (read.file.list.size() <= 32762) {
            std::abort();
        }
        return;
    }
    const ScheduleReadResult again = marvend::ReadScheduleBytes(written, kind);
    if (!again.ok() || again.file.password != read.file.password ||
        again.file.list.size() != read.file.list.size()) {
        std::abort();
    }
    for (std::size_t i = 0; i < read.file.list.size(); ++i) {
        const auto& before = read.file.list.at(i);
        const auto& after = again.file.list.at(i);
        if (before.m_id != after.m_id || !(before.GetFields() == after.GetFields())) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (ScheduleKind kind : {ScheduleKind::PrivateKind, ScheduleKind::GroupKind}) {
        ReadAndRoundTrip(bytes, kind, HeaderRule::Open);
        ReadAndRoundTrip(bytes, kind, HeaderRule::Refresh);
    }
    return 0;
}
