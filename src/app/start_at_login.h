// SPDX-License-Identifier: MIT
#pragma once

#include "app/profile.h"

namespace marvend {

/// Whether the desktop starts the program when the user logs in, and the switch for it. The
/// platform keeps it as an XDG autostart entry; tests use a fake.
class StartAtLogin {
  public:
    virtual ~StartAtLogin() = default;
    /// Whether the desktop will start the program at the next login: the entry is there and not
    /// switched off by the desktop's own settings.
    virtual bool IsOn() const = 0;
    /// Puts the entry in place (on) or removes it (off); the reason when that failed.
    virtual WriteStatus Set(bool on) = 0;
};

}  // namespace marvend
