// SPDX-License-Identifier: MIT
#include "platform/minute_timer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <cerrno>
#include <cstdint>
#include <map>
#include <string>

namespace marvend {
namespace {

class MinuteTimerTest : public testing::Test {
  protected:
    int argc_ = 1;
    char name_[8] = "marvend";
    char* argv_[1] = {name_};
    QCoreApplication app_{argc_, argv_};
};

// A whole minute in 2027, in the zone the tests pin (whole-hour offsets).
constexpr std::int64_t kMinute = 1'800'000'000'000;

// Setting the clock needs root, so the reads the kernel would give are handed to the handler.
// A clock change (ECANCELED) leaves the old deadline armed in the kernel: unless it is re-armed
// from the clock as it now is, a clock set back an hour would tick again only an hour later.
TEST_F(MinuteTimerTest, ReArmsFromTheClockAfterEachExpiryAndClockChange) {
    std::int64_t now = kMinute + 30'500;
    MinuteTimer timer([&now] { return now; });
    int ticks = 0;
    QObject::connect(&timer, &MinuteTimer::tick, [&ticks] { ++ticks; });
    timer.Start(MinuteTimer::Mode::AtTheMinute, 5);
    ASSERT_EQ(timer.mode(), MinuteTimer::Mode::AtTheMinute);
    EXPECT_EQ(timer.deadline(), kMinute + 60'000);

    struct Case {
        std::int64_t clock;
        ssize_t got;
        int error;
        int ticks;
        std::int64_t deadline;
        const char* what;
    };
    const std::int64_t setBack = kMinute - 5'400'000;
    const Case cases[] = {
        {kMinute + 30'600, -1, EAGAIN, 0, kMinute + 60'000, "a spurious wake changes nothing"},
        {setBack + 10'000, -1, ECANCELED, 1, setBack + 60'000, "the clock set back"},
        {setBack + 60'001, 8, 0, 2, setBack + 120'000, "the minute's expiry"},
        {kMinute + 3'600'005, -1, ECANCELED, 3, kMinute + 3'660'000, "the clock set forward"},
    };
    for (const Case& c : cases) {
        now = c.clock;
        timer.HandleRead(c.got, c.error);
        EXPECT_EQ(ticks, c.ticks) << c.what;
        EXPECT_EQ(timer.deadline(), c.deadline) << c.what;
        EXPECT_EQ(timer.mode(), MinuteTimer::Mode::AtTheMinute) << c.what;
    }
    timer.Stop();
    timer.HandleRead(8, 0);
    EXPECT_EQ(ticks, 3) << "a stopped timer ticks no more";
}

TEST_F(MinuteTimerTest, FakedClocksGetTheRelativeTimer) {
    struct Case {
        std::map<std::string, std::string> environment;
        MinuteTimer::Mode expected;
    };
    const Case cases[] = {
        {{}, MinuteTimer::Mode::AtTheMinute},
        {{{"FAKETIME", "@2026-03-05 09:30:48"}}, MinuteTimer::Mode::Relative},
        {{{"FAKETIME", ""}}, MinuteTimer::Mode::AtTheMinute},
        {{{"LD_PRELOAD", "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"}},
         MinuteTimer::Mode::Relative},
        {{{"LD_PRELOAD", "libeatmydata.so"}}, MinuteTimer::Mode::AtTheMinute},
    };
    for (const Case& c : cases) {
        const auto lookUp = [&c](const char* name) -> const char* {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(MinuteTimer::ModeFor(lookUp), c.expected);
    }

    std::int64_t now = kMinute + 58'000;
    MinuteTimer timer([&now] { return now; });
    timer.Start(MinuteTimer::Mode::Relative, 60);
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.mode(), MinuteTimer::Mode::Relative);
    EXPECT_FALSE(timer.deadline().has_value());
}

// On the real clock the deadline is the coming minute's start, and nothing fires before it.
TEST_F(MinuteTimerTest, ArmsOnTheRealClockWithoutFiring) {
    MinuteTimer timer;
    bool fired = false;
    QObject::connect(&timer, &MinuteTimer::tick, [&fired] { fired = true; });
    const std::int64_t before = QDateTime::currentMSecsSinceEpoch();
    timer.Start(MinuteTimer::Mode::AtTheMinute, 5);
    ASSERT_EQ(timer.mode(), MinuteTimer::Mode::AtTheMinute);
    ASSERT_TRUE(timer.deadline().has_value());
    EXPECT_GT(*timer.deadline(), before);
    EXPECT_LE(*timer.deadline(), before + 61'000);
    EXPECT_EQ(*timer.deadline() % 1000, 0);
    if (*timer.deadline() - before > 100) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_FALSE(fired);
    }
}

}  // namespace
}  // namespace marvend
