// SPDX-License-Identifier: MIT
#include "ui/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

#include "storage/schedule_file.h"

namespace marvend {

namespace {

// Qt's own options, which QApplication takes out of the arguments itself.
constexpr const char* kQtOptionsWithValue[] = {"platform",
                                               "platformpluginpath",
                                               "platformtheme",
                                               "plugin",
                                               "qwindowgeometry",
                                               "geometry",
                                               "qwindowtitle",
                                               "title",
                                               "qwindowicon",
                                               "icon",
                                               "session",
                                               "display",
                                               "name",
                                               "style",
                                               "stylesheet",
                                               "visual",
                                               "ncols",
                                               "cmap"};
// Parses marvend's command line with QCommandLineParser before any GUI application object exists.
// Qt's own options are registered but hidden, so they parse without error and stay out of the help
// text. A parse error, help or version is printed under a short-lived QCoreApplication and ends
// with nullopt and an exit code. Otherwise the positional file names are mapped back to their
// original argv bytes.
constexpr const char* kQtFlags[] = {"reverse", "widgetcount", "nograb",
                                    "dograb",  "sync",        "testability"};

// Text is converted to the locale's encoding and flushed at once, because the caller ends the
// program right after printing.
void Print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

}  // namespace

std::optional<MarvendCommandLine> ParseMarvendCommandLine(int argc, char** argv, int& exitCode) {
    QCommandLineParser parser;
    // Qt's options are written with one dash (-platform offscreen).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "Desktop scheduler: runs programs, shows messages and restarts at scheduled times."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    // The autostart entry starts the program this way at login.
    const QCommandLineOption minimized(
        QStringLiteral("minimized"),
        QStringLiteral("Start with the main window minimised (the icon clock or the tray shows)."));
    parser.addOption(minimized);
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QStringLiteral("Schedule files to open (at most two), each as the private or the group "
                       "schedule by its header."),
        QStringLiteral("[FILE...]"));
    for (const char* name : kQtOptionsWithValue) {
        // Each of these takes a value, so "-platform offscreen" consumes "offscreen" and does not
        // leave it behind as a file name.
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : kQtFlags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    // parse, not process, so an error or a help request comes back here and the exit code is
    // chosen below instead of Qt exiting.
    const bool parsed = parser.parse(arguments);
    // --help-all (added with --help) shows the same options here: Qt's are not listed.
    const bool wantsHelp =
        parsed && (parser.isSet(help) || parser.isSet(QStringLiteral("help-all")));
    if (!parsed || wantsHelp || parser.isSet(version)) {
        // Help and the version need no display, only an application object for the texts.
        int coreArgc = 1;
        char programName[] = "marvend";
        char* coreArgv[] = {argc > 0 ? argv[0] : programName, nullptr};
        QCoreApplication core(coreArgc, coreArgv);
        QCoreApplication::setApplicationName(QStringLiteral("marvend"));
        QCoreApplication::setApplicationVersion(QString::fromLatin1(
            kCurrentVersion.data(), static_cast<qsizetype>(kCurrentVersion.size())));
        if (!parsed) {
            Print(stderr, QStringLiteral("marvend: %1\nRun \"marvend --help\" for the options.\n")
                              .arg(parser.errorText()));
            // 2 marks a usage error. Help and version both exit with 0.
            exitCode = 2;
        } else if (wantsHelp) {
            Print(stdout, parser.helpText());
            exitCode = 0;
        } else {
            Print(stdout,
                  QStringLiteral("marvend %1\n").arg(QCoreApplication::applicationVersion()));
            exitCode = 0;
        }
        return std::nullopt;
    }

    // The file names as given: each positional argument is matched to its own argv entry, so a
    // name that is not valid in the locale's encoding keeps its bytes.
    MarvendCommandLine commandLine;
    commandLine.minimized = parser.isSet(minimized);
    // next only moves forward, so positionals are matched in order. For "marvend -platform xcb a
    // b", "a" skips indexes 1 and 2 and matches at 3, then "b" matches at 4. An unmatched
    // positional falls back to its re-encoded text.
    int next = 1;
    for (const QString& positional : parser.positionalArguments()) {
        while (next < argc && QString::fromLocal8Bit(argv[next]) != positional) {
            ++next;
        }
        commandLine.files.emplace_back(next < argc ? std::string(argv[next])
                                                   : positional.toLocal8Bit().toStdString());
        // The search for the next positional starts after the entry just used, so a repeated name
        // matches its next occurrence.
        ++next;
    }
    return commandLine;
}

}  // namespace marvend
