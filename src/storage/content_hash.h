// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace marvend {

/// A digest of a file's bytes, to tell whether a file whose stamp did not change still holds what
/// was read from it.
using ContentHash = std::array<std::uint8_t, 16>;

/// BLAKE2b of `bytes`, cut to 16 bytes: no two different schedules meet by chance.
ContentHash HashOf(std::string_view bytes);

}  // namespace marvend
