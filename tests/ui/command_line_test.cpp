// SPDX-License-Identifier: MIT
// The real marvend program's command line: help, version and usage errors are answered without a
// display.

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

namespace marvend {
namespace {

// status stays -1 when the program does not finish in time or does not end normally.
struct ProgramRun {
    int status = -1;
    QString out;
    QString err;
};

// MARVEND_PATH is a compile-time define naming the built program.
ProgramRun RunMarvendWith(const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // No window system at all: a usage answer must not need one.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(MARVEND_PATH), arguments);
    ProgramRun run;
    // Waits at most 30 seconds. The exit code is taken only for a normal exit, so a crash leaves
    // status at -1.
    if (process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit) {
        run.status = process.exitCode();
    }
    // Output is read even when the wait failed, so it can still be checked.
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

TEST(CommandLineTest, HelpAndVersionAnswerAndEnd) {
    for (const char* option : {"--version", "-v"}) {
        const ProgramRun version = RunMarvendWith({QString::fromLatin1(option)});
        EXPECT_EQ(version.status, 0) << option;
        // The exact version line, including its newline.
        EXPECT_EQ(version.out, QStringLiteral("marvend 2.2.0\n")) << option;
    }
    const ProgramRun help = RunMarvendWith({QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    for (const char* text : {"--help", "--version", "--minimized", "FILE"}) {
        EXPECT_TRUE(help.out.contains(QString::fromLatin1(text))) << text;
    }
    // Qt's own options are accepted but not advertised.
    EXPECT_FALSE(help.out.contains(QStringLiteral("platform")));
    // --help-all gives exactly the --help text, so Qt's options are hidden there too.
    EXPECT_EQ(RunMarvendWith({QStringLiteral("--help-all")}).out, help.out);
}

TEST(CommandLineTest, AnUnknownOptionIsAUsageErrorNotAFileName) {
    // A long option, a short option, and a Qt option name given with nothing after it.
    for (const char* option : {"--frobnicate", "-x", "--platform"}) {
        const ProgramRun run = RunMarvendWith({QString::fromLatin1(option)});
        // Status 2, an error on stderr that starts with the program name and points to "marvend
        // --help", and nothing on stdout.
        EXPECT_EQ(run.status, 2) << option;
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("marvend: "))) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("marvend --help"))) << option;
        EXPECT_TRUE(run.out.isEmpty()) << option;
    }
}

}  // namespace
}  // namespace marvend
