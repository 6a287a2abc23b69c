// SPDX-License-Identifier: MIT
#include "platform/single_instance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <future>
#include <thread>

namespace marvend {
namespace {

/// Runs the event loop until `done` holds or a few seconds passed.
template <typename Predicate>
void SpinUntil(Predicate done) {
    // Processes events in 20 ms slices for at most five seconds. The running copy's server answers
    // only through this thread's event loop, so waiting without it would stall both sides.
    QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

class SingleInstanceTest : public testing::Test {
  protected:
    int argc_ = 1;
    char name_[8] = "marvend";
    char* argv_[1] = {name_};
    QCoreApplication app_{argc_, argv_};
    // Gives each test its own directory, so the socket paths of different tests never clash.
    QTemporaryDir dir_;
};

TEST_F(SingleInstanceTest, SecondStartReachesTheRunningCopyWithItsTokenAndFiles) {
    const QString path = dir_.filePath(QStringLiteral("marvend.sock"));
    SingleInstance running(path);
    ASSERT_TRUE(running.Listen());
    QStringList tokens;
    QList<QStringList> opened;
    QObject::connect(&running, &SingleInstance::showRequested,
                     [&tokens](const QString& token) { tokens << token; });
    QObject::connect(&running, &SingleInstance::openRequested,
                     [&opened](const QStringList& files) { opened << files; });
    const auto ask = [&](QStringList files, QString token) {
        // The second start runs on another thread because AskRunningCopyToShow blocks until it
        // gets an answer. The listener needs this thread's event loop, which SpinUntil keeps
        // turning until the future is ready.
        auto answer = std::async(std::launch::async, [path, files, token] {
            return SingleInstance(path).AskRunningCopyToShow(files, token);
        });
        SpinUntil(
            [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
        return answer.get();
    };

    // No files and a null token. This still shows the window, as the null first entry in `tokens`
    // shows.
    EXPECT_TRUE(ask({}, {}));
    // Relative names are made full in the second start, whose working directory it is; odd
    // characters, a line break included, survive the trip.
    const QString odd = QStringLiteral("/tmp/week plan\n%20ä.mvd");
    EXPECT_TRUE(ask({QStringLiteral("here.mvd"), odd}, QStringLiteral("token:1 2")));

    // Each ask emits showRequested exactly once, with its token as sent, spaces and colon
    // included.
    EXPECT_EQ(tokens, (QStringList{QString(), QStringLiteral("token:1 2")}));
    // Only the second ask carried files, so a call with no files emits no openRequested.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], (QStringList{QDir::current().filePath(QStringLiteral("here.mvd")), odd}));
}

// A client that speaks anything other than the program's protocol is disconnected by the running
// copy, and no show is requested.
TEST_F(SingleInstanceTest, AStrangerOnTheSocketIsCutOff) {
    const QString path = dir_.filePath(QStringLiteral("marvend.sock"));
    SingleInstance running(path);
    ASSERT_TRUE(running.Listen());
    int shows = 0;
    QObject::connect(&running, &SingleInstance::showRequested, [&shows] { ++shows; });
    QLocalSocket stranger;
    stranger.connectToServer(path);
    ASSERT_TRUE(stranger.waitForConnected(2000));
    stranger.write("GET / HTTP/1.0\r\n\r\n");
    stranger.flush();
    // The cut-off happens during event processing on this thread, so the test spins until the
    // socket reports it is unconnected.
    SpinUntil([&] { return stranger.state() == QLocalSocket::UnconnectedState; });
    EXPECT_EQ(stranger.state(), QLocalSocket::UnconnectedState);
    EXPECT_EQ(shows, 0);
}

TEST_F(SingleInstanceTest, NoRunningCopyAndStaleSocketIsReplaced) {
    const QString path = dir_.filePath(QStringLiteral("marvend.sock"));
    // With nothing listening, the ask gives up after its 200 ms limit and returns false.
    EXPECT_FALSE(SingleInstance(path).AskRunningCopyToShow({}, {}, 200));
    // A socket file without a listener, as a crashed copy leaves it.
    {
        // The server closes at the end of the block. QFile then makes sure a file is left at the
        // path, so Listen must replace a leftover that has no listener behind it.
        QLocalServer stale;
        stale.setSocketOptions(QLocalServer::UserAccessOption);
        ASSERT_TRUE(stale.listen(path));
    }
    QFile(path).open(QIODevice::WriteOnly);
    SingleInstance running(path);
    EXPECT_TRUE(running.Listen());
}

TEST_F(SingleInstanceTest, ASecondListenerOnTheSameSocketIsRefused) {
    const QString path = dir_.filePath(QStringLiteral("marvend.sock"));
    SingleInstance first(path);
    ASSERT_TRUE(first.Listen());
    // Runs on another thread while this thread spins its event loop, so the first copy can still
    // answer if the second one probes it.
    auto second = std::async(std::launch::async, [path] { return SingleInstance(path).Listen(); });
    SpinUntil(
        [&] { return second.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    EXPECT_FALSE(second.get());
}

TEST_F(SingleInstanceTest, SocketPathDependsOnTheConfigurationDirectory) {
    // MARVEND_HOME changes the default path. It is unset again at the end so the other tests see
    // the plain path.
    qunsetenv("MARVEND_HOME");
    const QString plain = SingleInstance::DefaultSocketPath();
    qputenv("MARVEND_HOME", "/tmp/a");
    const QString homeA = SingleInstance::DefaultSocketPath();
    qputenv("MARVEND_HOME", "/tmp/b");
    const QString homeB = SingleInstance::DefaultSocketPath();
    qunsetenv("MARVEND_HOME");
    // Only differences are checked, plus the suffix below. The exact paths depend on the
    // environment.
    EXPECT_NE(plain, homeA);
    EXPECT_NE(homeA, homeB);
    EXPECT_TRUE(plain.endsWith(QStringLiteral(".sock")));
}

}  // namespace
}  // namespace marvend
