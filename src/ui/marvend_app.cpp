// SPDX-License-Identifier: MIT
#include "ui/marvend_app.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSessionManager>
#include <QTimer>
#include <cstdlib>
#include <iostream>

#include "engine/action_executor.h"
#include "engine/log_file.h"
#include "files/schedule_file_commands.h"
#include "platform/child_reaper.h"
#include "platform/config_dir.h"
#include "platform/desktop_notifier.h"
#include "platform/launcher_posix.h"
#include "platform/power_logind.h"
#include "platform/single_instance.h"
#include "platform/sleep_watcher.h"
#include "platform/sound_events.h"
#include "platform/termination_signals.h"
#include "platform/time_zone_watcher.h"
#include "platform/x11_window_show.h"
#include "platform/xdg_autostart.h"
#include "ui/clock_icon.h"
#include "ui/command_line.h"
#include "ui/dialog_look.h"
#include "ui/main_window.h"
#include "ui/qt_ui_host.h"
#include "ui/startup_probe.h"

namespace marvend {

MarvendApp::MarvendApp(MarvendAppOptions options)
    : options_(std::move(options)),
      settingsPaths_(SettingsPathsIn(options_.configDirectory, options_.programPath)) {
    const Clock& clock = options_.clock != nullptr ? *options_.clock : systemClock_;
    window_ = std::make_unique<MainWindow>(state_);
    const std::string applicationName =
        QFileInfo(QString::fromStdString(options_.programPath)).completeBaseName().toStdString();
    host_ = std::make_unique<QtUiHost>(*window_, options_.helpIndex, applicationName);
    host_->SetSettingsPaths(settingsPaths_);
    core_ = std::make_unique<MainWindowCore>(state_, *host_, clock, settingsPaths_);

    Launcher* launcher = options_.launcher;
    if (launcher == nullptr) {
        reaper_ = std::make_unique<ChildReaper>();
        shower_ = std::make_unique<X11WindowShower>();
        launcher_ = std::make_unique<PosixLauncher>(*reaper_, shower_.get());
        launcher = launcher_.get();
    }
    Power* power = options_.power;
    if (power == nullptr) {
        const Settings settings = ReadSettings(settingsPaths_);
        power_ = std::make_unique<SystemPower>(*launcher, settings.restartCommand,
                                               settings.rebootCommand);
        power = power_.get();
    }
    DesktopNotifier* notifier = options_.notifier;
    if (notifier == nullptr) {
        notifier_ = std::make_unique<DesktopNotifier>();
        notifier = notifier_.get();
    }
    host_->SetNotifier(notifier);
    SoundEvents* sounds = options_.sounds;
    if (sounds == nullptr) {
        sounds_ = std::make_unique<CanberraSoundEvents>();
        sounds = sounds_.get();
    }
    host_->SetSoundEvents(sounds);
    executor_ = std::make_unique<ActionExecutor>(*launcher, *core_, *power,
                                                 LogPathIn(options_.configDirectory), std::cerr);
    files_ = std::make_unique<ScheduleFileCommands>(state_, *host_, settingsPaths_);
    files_->groupFiles().worker().SetWaiter(&fileCallWaiter_);
    core_->Attach(*executor_, *files_);
    host_->SetEditDialogServices(launcher, core_.get());
    StartAtLogin* startAtLogin = options_.startAtLogin;
    if (startAtLogin == nullptr) {
        startAtLogin_ = std::make_unique<XdgAutostart>(
            AutostartDirectory(),
            AutostartExec(QCoreApplication::applicationFilePath().toStdString(),
                          std::getenv("PATH")));
        startAtLogin = startAtLogin_.get();
    }
    core_->AttachStartAtLogin(startAtLogin);
    window_->Connect(core_.get());
}

MarvendApp::~MarvendApp() {
    // The window goes first and must not call into the parts that go before it.
    window_->Connect(nullptr);
    window_.reset();
}

CreateStatus MarvendApp::Create(const std::vector<std::string>& arguments) {
    const CreateStatus status = core_->Create(arguments);
    if (status.ok) {
        // The first title: on a desktop where it carries the clock, with the time.
        core_->OnShowStateChanged();
        window_->RefreshStates();
        window_->RedrawIconClock();
    }
    return status;
}

namespace {

/// What an end without questions could not write: there is no one to ask, so it goes to the
/// error stream (the session's journal).
void ReportProblems(const std::string& problems) {
    if (!problems.empty()) {
        std::cerr << "marvend: " << problems << std::flush;
    }
}

}  // namespace

QString FindHelpIndex() {
    const QString index = QStringLiteral("index.html");
    const QByteArray fromEnvironment = qgetenv("MARVEND_HELP_DIR");
    const QDir programDirectory(QCoreApplication::applicationDirPath());
    const QString candidates[] = {
        fromEnvironment.isEmpty() ? QString()
                                  : QDir(QString::fromLocal8Bit(fromEnvironment)).filePath(index),
        programDirectory.filePath(QStringLiteral(MARVEND_HELP_FROM_BINDIR "/index.html")),
        programDirectory.filePath(QStringLiteral("help/index.html")),
    };
    for (const QString& candidate : candidates) {
        if (!candidate.isEmpty() && QFileInfo::exists(candidate)) {
            return QFileInfo(candidate).canonicalFilePath();
        }
    }
    // Nothing found: the installed place, so that a failure to open it names where help belongs.
    return QDir::cleanPath(candidates[1]);
}

int RunMarvend(int argc, char** argv) {
    int exitCode = 0;
    const std::optional<MarvendCommandLine> commandLine =
        ParseMarvendCommandLine(argc, argv, exitCode);
    if (!commandLine) {
        return exitCode;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("marvend"));
    // Ties the windows to the installed desktop entry (its icon and name on Wayland).
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.marvend.Marvend"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(ClockIcon());

    // A running copy is shown, opens the files this start was given (a file manager's "Open
    // with"), and this one ends without touching any setting.
    SingleInstance instance(SingleInstance::DefaultSocketPath());
    QStringList files;
    for (int i = 1; i < argc; ++i) {
        files << QString::fromLocal8Bit(argv[i]);
    }
    if (instance.AskRunningCopyToShow(files, qEnvironmentVariable("XDG_ACTIVATION_TOKEN"))) {
        return 0;
    }

    MarvendAppOptions options;
    options.configDirectory = ConfigDirectory();
    options.programPath = argc > 0 ? argv[0] : "marvend";
    options.helpIndex = FindHelpIndex();
    const SettingsPaths paths = SettingsPathsIn(options.configDirectory, options.programPath);
    ApplyDialogLook(app, ReadSettings(paths).controls3D);
    std::string directoryError;
    if (!EnsureDirectory(options.configDirectory, &directoryError)) {
        std::cerr << "marvend: " << directoryError << '\n';
    }
    if (!instance.Listen()) {
        std::cerr << "marvend: cannot listen on " << instance.socketPath().toStdString() << '\n';
    }

    MarvendApp marvend(options);
    const CreateStatus status = marvend.Create(commandLine->files);
    if (!status.ok) {
        QMessageBox::critical(nullptr, QStringLiteral("marvend"),
                              QString::fromStdString(status.message));
        return 1;
    }
    MainWindow& window = marvend.window();
    QObject::connect(&instance, &SingleInstance::showRequested, &window,
                     &MainWindow::ShowForSecondStart);
    // Queued: the questions about unsaved changes must not run inside the socket's handler.
    QObject::connect(
        &instance, &SingleInstance::openRequested, &window,
        [&marvend](const QStringList& files) {
            std::vector<std::string> names;
            for (const QString& file : files) {
                names.push_back(file.toLocal8Bit().toStdString());
            }
            marvend.core().OpenForwardedFiles(names);
            marvend.window().RefreshStates();
            ReportFilesWhenProbed(marvend.state().privateFile, marvend.state().groupFile);
        },
        Qt::QueuedConnection);
    // A wake from sleep makes up the missed minutes at once, not at the timer's late wake-up.
    SleepWatcher sleep;
    QObject::connect(&sleep, &SleepWatcher::woke, &window, [&marvend] {
        marvend.core().OnWake();
        marvend.window().RefreshStates();
    });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&marvend](QSessionManager& manager) {
                         if (!manager.allowsInteraction()) {
                             // No questions: keep the keys and every unsaved change for the
                             // next start.
                             ReportProblems(marvend.core().EndSessionWithoutQuestions());
                             return;
                         }
                         const bool mayEnd = marvend.core().QueryEndSession();
                         manager.release();
                         if (!mayEnd) {
                             manager.cancel();
                         }
                     });
    // A travelling laptop or timedatectl: one zone for every conversion from then on.
    TimeZoneWatcher zones;
    QObject::connect(&zones, &TimeZoneWatcher::zoneChanged, &window, [&marvend] {
        marvend.core().OnTimeZoneChanged();
        marvend.window().RefreshStates();
        marvend.window().RedrawIconClock();
    });
    // A kill, a closed terminal or a session manager that does not ask: an end without
    // questions, run from the event loop, that keeps what would otherwise be lost.
    TerminationSignals terminations;
    QObject::connect(&terminations, &TerminationSignals::received, &window,
                     [&marvend](int) { ReportProblems(marvend.core().EndWithoutQuestions()); });
    if (commandLine->minimized) {
        window.showMinimized();
    } else {
        window.show();
    }
    // Once the event loop runs: the minutes missed while the program was not running.
    QTimer::singleShot(0, &window, [&marvend] {
        marvend.core().MakeUpMissedAtStart();
        if (!marvend.core().destroyed()) {
            marvend.window().RefreshStates();
        }
    });
    ReportShownWhenProbed();
    return app.exec();
}

}  // namespace marvend
