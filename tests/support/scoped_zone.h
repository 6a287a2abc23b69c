// SPDX-License-Identifier: MIT
#pragma once

#include <stdlib.h>

#include <ctime>
#include <optional>
#include <string>

namespace marvend {

/// Runs the enclosed code in another time zone (the TZ variable) and puts the previous one back.
/// Items cache their local breakdowns, so build them inside the scope.
class ScopedZone {
  public:
    explicit ScopedZone(const char* zone) {
        if (const char* old = ::getenv("TZ")) {
            previous_ = old;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedZone() {
        if (previous_) {
            ::setenv("TZ", previous_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    ScopedZone(const ScopedZone&) = delete;
    ScopedZone& operator=(const ScopedZone&) = delete;

  private:
    std::optional<std::string> previous_;
};

}  // namespace marvend
