// SPDX-License-Identifier: MIT
// Feeds hostile text to the settings reader. Reading must give values inside their ranges, and
// writing a key must give that key back while every other key reads as before.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "app/profile.h"
#include "app/settings.h"

namespace {

struct Probe {
    std::string_view section;
    std::string_view key;
};

constexpr Probe kProbes[] = {
    {"Settings", "TimeUpdateInterval"},
    {"Settings", "Controls3D"},
    {"Font", "Face"},
    {"Font", "Height"},
    {"Options", "PrintLog"},
    {"Options", "PrivateFile"},
    {"Options", "X"},
    {"options", "x"},
    {"Intl", "iTime"},
};

constexpr std::string_view kValues[] = {"YES", "NO", "-11", "/home/a b/c.mvd", "(none)", ""};

void CheckRanges(const marvend::Settings& s) {
    if (s.timeUpdateInterval < 1 || s.timeUpdateInterval > 60 || s.groupRefreshRate < 1 ||
        s.groupRefreshRate > 59 || s.iconFont.face.size() > 31 || s.privateFile.size() > 254 ||
        s.groupFile.size() > 254 || (s.iconFont.weight != 400 && s.iconFont.weight != 700)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte chooses the key and value to write; the rest is the file.
    const std::uint8_t choice = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const marvend::Profile before(text);
    CheckRanges(marvend::ReadSettingsFrom(before, before));

    const Probe& target = kProbes[choice % std::size(kProbes)];
    const std::string_view value = kValues[(choice / std::size(kProbes)) % std::size(kValues)];
    marvend::Profile after = before;
    after.Set(target.section, target.key, value);
    if (after.Find(target.section, target.key) != std::optional<std::string>(value)) {
        std::abort();
    }
    // Changing one key never changes what another reads.
    for (const Probe& probe : kProbes) {
        const bool sameKey = marvend::Profile("[" + std::string(target.section) + "]\n" +
                                              std::string(target.key) + "=1\n")
                                 .Find(probe.section, probe.key)
                                 .has_value();
        if (!sameKey &&
            after.Find(probe.section, probe.key) != before.Find(probe.section, probe.key)) {
            std::abort();
        }
    }
    CheckRanges(marvend::ReadSettingsFrom(after, after));
    return 0;
}
