// SPDX-License-Identifier: MIT
#include "ui/qt_ui_host.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include "platform/desktop_notifier.h"
#include "platform/locale_clock.h"
#include "platform/sound_events.h"
#include "ui/about_dialog.h"
#include "ui/font_conversion.h"
#include "ui/help_window.h"
#include "ui/main_window.h"
#include "ui/message_window.h"
#include "ui/missed_items_dialog.h"
#include "ui/password_dialogs.h"
#include "ui/programs_filter.h"
#include "ui/text_codec.h"
#include "ui/window_modal.h"

namespace marvend {
namespace {

// Every string from the core goes through FromStoredText on its way into Qt; ToStoredText is the
// way back.
QString Text(std::string_view text) {
    return FromStoredText(text);
}

// None, and any value not listed in the switch, falls to NoIcon.
QMessageBox::Icon ToQtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Exclamation:
            return QMessageBox::Warning;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::Stop:
            return QMessageBox::Critical;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

// The filter alternates descriptions and patterns separated by '|'. For example, "Schedules
// (*.sch)|*.sch|All Files (*.*)|*.*" gives "Schedules (*.sch)" and "All Files (*)". The old
// parentheses are cut from each description, "*.*" becomes "*", and ';' lists become space lists.
QStringList QtNameFilters(std::string_view filter) {
    const QStringList fields = Text(filter).split(QLatin1Char('|'));
    QStringList filters;
    // Only whole pairs are read, so a dangling last field is dropped. An empty description ends
    // the list, so a filter ending in "||" adds nothing.
    for (qsizetype i = 0; i + 1 < fields.size(); i += 2) {
        if (fields[i].isEmpty()) {
            break;
        }
        QStringList patterns = fields[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            if (pattern == QStringLiteral("*.*")) {
                pattern = QStringLiteral("*");
            }
        }
        // Qt takes the patterns from the last parentheses of the line.
        QString description = fields[i];
        const qsizetype open = description.lastIndexOf(QLatin1Char('('));
        // open > 0 keeps a description that begins with '(' whole, instead of cutting it to
        // nothing.
        if (open > 0 && description.endsWith(QLatin1Char(')'))) {
            description = description.left(open).trimmed();
        }
        filters << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                       QLatin1Char(')');
    }
    return filters;
}

// The edit dialog's services point back at this host. The launcher and the execution host come
// later, through SetEditDialogServices.
QtUiHost::QtUiHost(MainWindow& window, QString helpIndex, std::string applicationName)
    : window_(window),
      helpIndex_(std::move(helpIndex)),
      applicationName_(std::move(applicationName)) {
    editServices_.host = this;
}

QtUiHost::~QtUiHost() = default;

// An edit dialog run before this call gets whatever these two fields held until then.
void QtUiHost::SetEditDialogServices(Launcher* launcher, ExecutionHost* execution) {
    editServices_.launcher = launcher;
    editServices_.execution = execution;
}

bool QtUiHost::AskYesNo(std::string_view caption, std::string_view text) {
    QMessageBox box(QMessageBox::Question, Text(caption), Text(text),
                    QMessageBox::Yes | QMessageBox::No, DialogOwner(&window_));
    box.setDefaultButton(QMessageBox::Yes);
    box.setTextFormat(Qt::PlainText);
    // Only an explicit No returns false; Yes and any other result of the box count as yes.
    return RunMessageBox(box) != QMessageBox::No;
}

YesNoCancel QtUiHost::AskYesNoCancel(std::string_view caption, std::string_view text) {
    QMessageBox box(QMessageBox::Question, Text(caption), Text(text),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                    DialogOwner(&window_));
    // Cancel is both the default and the escape button, so Enter on the default, Escape and the
    // close box all end in Cancel. The switch's default maps every result but Yes and No to
    // Cancel.
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    box.setTextFormat(Qt::PlainText);
    switch (RunMessageBox(box)) {
        case QMessageBox::Yes:
            return YesNoCancel::Yes;
        case QMessageBox::No:
            return YesNoCancel::No;
        default:
            return YesNoCancel::Cancel;
    }
}

void QtUiHost::ShowMessage(std::string_view caption, std::string_view text, MessageIcon icon) {
    QMessageBox box(ToQtIcon(icon), Text(caption), Text(text), QMessageBox::Ok,
                    DialogOwner(&window_));
    box.setTextFormat(Qt::PlainText);
    RunMessageBox(box);
}

void QtUiHost::ShowNotice(std::string_view caption, std::string_view text, MessageIcon icon) {
    // Shown and left: it deletes itself when closed, and nothing waits for the answer. Like a
    // message window it is a top-level window of its own, so no open dialog blocks or covers it.
    auto* box = new QMessageBox(ToQtIcon(icon), Text(caption), Text(text), QMessageBox::Ok);
    // Nothing owns the box, so it is deleted by hand if the main window goes first.
    QObject::connect(&window_, &QObject::destroyed, box, [box] { delete box; });
    box->setObjectName(QStringLiteral("marvendNotice"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->setTextFormat(Qt::PlainText);
    box->show();
    box->raise();
}

std::optional<std::string> QtUiHost::RunFileDialog(const FileDialogRequest& request) {
    QFileDialog dialog(DialogOwner(&window_), Text(request.title));
    // setProxyModel takes effect only in Qt's own dialog, and OfferPrograms depends on it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters(QtNameFilters(request.filter));
    if (request.offerPrograms) {
        OfferPrograms(dialog);
    }
    const QString extension = Text(request.defaultExtension);
    if (request.kind == FileDialogKind::Open) {
        // An open dialog adds the extension only to a typed name that does not exist as typed:
        // programs here have no extension, and an existing file is taken as chosen.
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(request.fileMustExist ? QFileDialog::ExistingFile
                                                 : QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(extension);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    }
    // The loop reopens the dialog after a refused choice; Cancel or an empty selection gives
    // nullopt. In an open dialog with extension "sch", a typed "work" that does not exist becomes
    // "work.sch", while an existing "tool" is kept as it is.
    while (RunWindowModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        QString chosen = dialog.selectedFiles().first();
        if (request.kind == FileDialogKind::Open && !QFileInfo::exists(chosen) &&
            QFileInfo(chosen).suffix().isEmpty() && !extension.isEmpty()) {
            chosen += QLatin1Char('.') + extension;
        }
        const QFileInfo info(chosen);
        // A save onto an existing file that cannot be written shows a message, and `continue`
        // shows the dialog again.
        if (request.kind == FileDialogKind::Save && request.noReadOnlyReturn && info.exists() &&
            !info.isWritable()) {
            ShowMessage(
                request.title,
                ToStoredText(chosen +
                             QStringLiteral("\nThis file is read-only. Choose another name.")),
                MessageIcon::Exclamation);
            continue;
        }
        // The absolute path goes back as stored text, so a relative name typed into the dialog
        // never reaches the core.
        return ToStoredText(info.absoluteFilePath());
    }
    return std::nullopt;
}

std::optional<EventFields> QtUiHost::RunEditItemDialog(const EditItemRequest& request) {
    EventDialog dialog(request, editServices_, &window_);
    if (RunWindowModal(dialog) != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.result();
}

bool QtUiHost::RunPasswordSetDialog(PasswordSetCheck& check) {
    PasswordSetDialog dialog(check, &window_);
    return RunWindowModal(dialog) == QDialog::Accepted;
}

bool QtUiHost::RunPasswordDialog(PasswordCheck& check) {
    PasswordDialog dialog(check, &window_);
    return RunWindowModal(dialog) == QDialog::Accepted;
}

std::optional<LogicalFont> QtUiHost::RunFontDialog(const LogicalFont& initial,
                                                   std::string_view styleName) {
    // The style name is set after the conversion, so the dialog starts on that exact face when the
    // family has it.
    QFont start = FontFromLogical(initial);
    start.setStyleName(Text(styleName));
    QFontDialog dialog(start, &window_);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    // No effects: colour, underline and strike-out are not offered.
    for (QGroupBox* box : dialog.findChildren<QGroupBox*>()) {
        box->hide();
    }
    if (RunWindowModal(dialog) != QDialog::Accepted) {
        return std::nullopt;
    }
    const QScreen* screen = window_.screen();
    // The window's screen gives the vertical DPI for the conversion back, with 96 when the window
    // has no screen.
    const double dpi = screen != nullptr ? screen->logicalDotsPerInchY() : 96.0;
    return LogicalFromFont(dialog.selectedFont(), initial, dpi);
}

void QtUiHost::ShowAbout() {
    AboutDialog about(&window_);
    RunWindowModal(about);
}

void QtUiHost::OpenHelpIndex() {
    // One window for every request, made when help is first asked for.
    if (!help_) {
        help_ = std::make_unique<HelpWindow>(helpIndex_, settingsPaths_);
    }
    help_->ShowIndex();
}

void QtUiHost::Beep() {
    // X's bell is used when the platform reports one; otherwise, with no sounds object, Beep is
    // silent.
    if (window_.platform().xBell) {
        QApplication::beep();
    } else if (sounds_ != nullptr) {
        // Qt's beep does nothing without an X server (Wayland): the desktop's bell sound instead.
        sounds_->Play("bell", "Marvend");
    }
}

void QtUiHost::ShowMessageWindow(const std::string& text) {
    MessageWindow::Open(Text(text), &window_);
}

void QtUiHost::Notify(const std::string& text) {
    // Without a notifier the call does nothing. The desktop file name goes along with the notice
    // to name the application.
    if (notifier_ != nullptr) {
        notifier_->Notify(QStringLiteral("Marvend"), Text(text),
                          QGuiApplication::desktopFileName());
    }
}

void QtUiHost::ShowLateMessageWindow(const std::string& text, const std::string& note) {
    MessageWindow::Open(Text(text), &window_, Text(note));
}

std::optional<int> QtUiHost::RunMissedItemsDialog(int minutes) {
    // Parented through DialogOwner, like the other modal boxes of this host.
    return MissedItemsDialog::Run(minutes, DialogOwner(&window_));
}

void QtUiHost::SetTitle(std::string_view title) {
    window_.setWindowTitle(Text(title));
}

bool QtUiHost::IsMinimised() const {
    return window_.minimisedState();
}

void QtUiHost::RedrawIconClock() {
    window_.RedrawIconClock();
}

WindowRect QtUiHost::PlaceWindow(const WindowRect& rect) {
    window_.move(rect.left, rect.top);
    // Width and height are at least 1, so an empty or inverted rect never asks for a zero or
    // negative size; left 100 and right 100 give width 1.
    window_.resize(std::max(1, rect.right - rect.left), std::max(1, rect.bottom - rect.top));
    // The result is read back from the window, so it reports where the window manager actually put
    // it.
    WindowRect placed = window_.CurrentRect();
    if (window_.platform().wayland) {
        // The desktop places the window and tells no one where: the asked place is kept.
        const auto s16 = [](int value) { return static_cast<std::int16_t>(value); };
        // The asked corner stays, and the real size is added to it. For example, rect left 10 and
        // top 20 with placed {0,0,300,200} gives {10,20,310,220}.
        placed = {rect.left, rect.top, s16(rect.left + placed.right - placed.left),
                  s16(rect.top + placed.bottom - placed.top)};
    }
    return placed;
}

ScreenMetrics QtUiHost::MeasureScreen() const {
    // The metrics come from the application font. Without a primary screen the two DPI fields keep
    // ScreenMetrics' own values.
    const QFontMetrics system(QApplication::font());
    ScreenMetrics metrics;
    metrics.charHeight = system.height();
    // Qt's leading can be negative; it is clamped to 0.
    metrics.externalLeading = std::max(0, system.leading());
    metrics.averageCharWidth = system.averageCharWidth();
    if (const QScreen* screen = QApplication::primaryScreen()) {
        metrics.pixelsPerInchX = static_cast<int>(screen->logicalDotsPerInchX());
        metrics.pixelsPerInchY = static_cast<int>(screen->logicalDotsPerInchY());
    }
    return metrics;
}

void QtUiHost::EndProgram() {
    // ended_ is set first, and the timer stops before quitting, so no clock tick runs while the
    // event loop winds down. quit takes effect once control returns to the loop.
    ended_ = true;
    window_.StopClockTimer();
    window_.hide();
    QCoreApplication::quit();
}

bool QtUiHost::StartClockTimer(int periodSeconds) {
    return window_.StartClockTimer(periodSeconds);
}

void QtUiHost::StopClockTimer() {
    window_.StopClockTimer();
}

std::optional<bool> QtUiHost::LocaleUses24Hour() const {
    return marvend::LocaleUses24Hour();
}

// Which list changed is ignored: any change refreshes all of the window's states.
void QtUiHost::ListBoxChanged(ListBoxId) {
    window_.RefreshStates();
}

void QtUiHost::GroupListShown(bool shown) {
    window_.GroupListShown(shown);
}

void QtUiHost::StateChanged() {
    window_.RefreshStates();
}

}  // namespace marvend
