// SPDX-License-Identifier: MIT
#include "platform/locale_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace marvend {
namespace {

TEST(LocaleClock, TheFirstHourConversionDecides) {
    struct Case {
        const char* format;
        std::optional<bool> use24Hour;
    } cases[] = {
        {"%H:%M:%S", true},      // C, de_DE
        {"%r", false},           // en_US
        {"%I:%M:%S %p", false},  // en_US's expansion
        {"%l:%M:%S %p %Z", false},
        {"%T", true},
        {"%R", true},
        {"%k.%M", true},
        {"%-I:%M %p", false},
        {"%OH:%OM", true},
        {"%p %I시 %M분", false},   // ko_KR style: marker first
        {"%%H %M", std::nullopt},  // a literal "%H"
        {"%M:%S", std::nullopt},
        {"", std::nullopt},
        {"%", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimeFormatUses24Hour(c.format), c.use24Hour) << c.format;
    }
}

// Restores one environment variable when the test ends.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(LocaleClock, ReadsTheEnvironmentsTimeLocaleEachTime) {
    ScopedEnv all("LC_ALL", "");
    {
        ScopedEnv time("LC_TIME", "C");
        EXPECT_EQ(LocaleUses24Hour(), true);
    }
    {
        // A locale that is not installed tells nothing.
        ScopedEnv time("LC_TIME", "xx_NOWHERE.UTF-8");
        EXPECT_EQ(LocaleUses24Hour(), std::nullopt);
    }
}

}  // namespace
}  // namespace marvend
