// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/main_window_state.h"
#include "model/calendar_time.h"
#include "model/marvend_event.h"

namespace marvend {

/// The icon of a message box.
enum class MessageIcon { None, Information, Exclamation, Question, Stop };

/// The answer to a Yes/No/Cancel question.
enum class YesNoCancel { Yes, No, Cancel };

/// Open or save file dialog.
enum class FileDialogKind { Open, Save };

/// Everything a file dialog is opened with. `filter` pairs descriptions with patterns, separated by
/// '|' and ended by "||" ("Marvend Files (*.MVD)|*.mvd|All Files (*.*)|*.*||"); the first pair is
/// selected when the dialog opens; an empty filter shows every file. The file name box starts
/// empty.
struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    std::string title;
    std::string defaultExtension;  ///< without the dot; added to a name typed without one
    std::string filter;
    bool hideReadOnly = true;       ///< no read-only check box
    bool fileMustExist = false;     ///< an open dialog accepts only an existing file
    bool overwritePrompt = false;   ///< a save dialog asks before replacing a file
    bool noReadOnlyReturn = false;  ///< a save dialog refuses a read-only file
    /// An open dialog for a program: it starts on a filter of the files that may be run (here,
    /// those with the execute permission), before the filters of `filter`.
    bool offerPrograms = false;

    bool operator==(const FileDialogRequest&) const = default;
};

/// The filter of every schedule file dialog.
inline constexpr std::string_view kScheduleFileFilter =
    "Marvend Files (*.MVD)|*.mvd|All Files (*.*)|*.*||";

/// The four schedule file dialogs and the Edit dialog's Browse.
FileDialogRequest OpenPrivateDialog();
FileDialogRequest SavePrivateDialog();
FileDialogRequest OpenGroupDialog();
FileDialogRequest SaveGroupDialog();
FileDialogRequest BrowseDialog();

/// The mode of the Edit Schedule Item dialog.
enum class EditItemMode { Add, Edit };

/// What the Edit Schedule Item dialog is opened with. The dialog works on a copy: it never holds
/// an item of a list, so nothing the clock tick does while it is open can pull an item from under
/// it.
struct EditItemRequest {
    EditItemMode mode = EditItemMode::Add;
    /// Edit mode: the item's values. Add mode: unused.
    EventFields fields;
    bool use24Hour = false;
    /// The time the add mode's date and time fields start from.
    CalendarTime now = kInvalidTime;
};

/// The OK button of the dialog that sets a new group password ("Group File Password", two
/// fields). The core decides; the dialog only forwards what was typed.
class PasswordSetCheck {
  public:
    virtual ~PasswordSetCheck() = default;
    /// Called with both fields as typed. Shows its own messages; true = the dialog ends with OK,
    /// false = it stays open with both fields as typed.
    virtual bool Accept(std::string_view password, std::string_view reentered) = 0;
};

/// The OK button of the dialog that asks for the group password (one field).
class PasswordCheck {
  public:
    virtual ~PasswordCheck() = default;
    /// Called with the field as typed. True = the dialog ends with OK; false = it stays open.
    virtual bool Accept(std::string_view password) = 0;
};

/// The list boxes, for change notices.
enum class ListBoxId { Private = 601, Group = 602 };

/// The screen and system-font measures taken once at window creation.
struct ScreenMetrics {
    int charHeight = 0;        ///< character height of the system font
    int externalLeading = 0;   ///< its external leading
    int averageCharWidth = 0;  ///< its average character width
    int pixelsPerInchX = 96;   ///< the screen's pixels per logical inch across
    int pixelsPerInchY = 96;   ///< and down
};

/// Everything the main window's logic needs from the windowing layer: questions and dialogs,
/// messages, the window's title and place, the one clock timer and the notices that tell the
/// windows to show the state again. The UI implements it by showing and forwarding only; tests use
/// a scripted host. Modal calls may run a nested event loop in which clock ticks go on.
class UiHost {
  public:
    virtual ~UiHost() = default;

    // Questions and messages.

    /// A modal Yes/No question with the question icon; Yes is the default. True = Yes.
    virtual bool AskYesNo(std::string_view caption, std::string_view text) = 0;
    /// A modal Yes/No/Cancel question with the question icon; Cancel is the default, and closing
    /// the box answers Cancel.
    virtual YesNoCancel AskYesNoCancel(std::string_view caption, std::string_view text) = 0;
    /// A modal message box with one OK button.
    virtual void ShowMessage(std::string_view caption, std::string_view text, MessageIcon icon) = 0;
    /// A modeless notice with one OK button: shown and left, returns at once. Everything raised
    /// from a pass or a group refresh is a notice, so the clock never waits for a person.
    virtual void ShowNotice(std::string_view caption, std::string_view text, MessageIcon icon) = 0;
    /// The application's name (the program file's name without directory and extension): the
    /// caption of the Edit dialog's checks and of the generic failure report.
    virtual std::string ApplicationName() const = 0;

    // Dialogs. Each runs modally and returns nothing on Cancel.

    /// A file dialog; the chosen file's full path.
    virtual std::optional<std::string> RunFileDialog(const FileDialogRequest& request) = 0;
    /// The Edit Schedule Item dialog; the item's values after OK.
    virtual std::optional<EventFields> RunEditItemDialog(const EditItemRequest& request) = 0;
    /// The dialog that sets a new group password; true when it ended with OK (`check` accepted).
    virtual bool RunPasswordSetDialog(PasswordSetCheck& check) = 0;
    /// The dialog that asks for the group password; true when it ended with OK.
    virtual bool RunPasswordDialog(PasswordCheck& check) = 0;
    /// The font dialog, screen fonts only, no effects, started from `initial` with the style box
    /// preset to `styleName`; the chosen logical font.
    virtual std::optional<LogicalFont> RunFontDialog(const LogicalFont& initial,
                                                     std::string_view styleName) = 0;
    /// The Run Missed Items dialog, started from `minutes` (0: off); the new limit after OK, 0 for
    /// off, 1 to kCatchUpMinutesMax otherwise.
    virtual std::optional<int> RunMissedItemsDialog(int minutes) = 0;
    /// The About box, modal.
    virtual void ShowAbout() = 0;
    /// Opens the help at its index. Failures are the help viewer's own business.
    virtual void OpenHelpIndex() = 0;

    // What items do when they fire (and the Edit dialog's Test).

    /// The default system beep.
    virtual void Beep() = 0;
    /// Opens a modeless message window showing `text`; returns at once.
    virtual void ShowMessageWindow(const std::string& text) = 0;
    /// Sends a desktop notification with the application's name as summary; returns at once.
    /// Without a notification service nothing happens.
    virtual void Notify(const std::string& text) = 0;
    /// The same for a message made up late: `note` ("Due at 13:00, shown late.") shows under the
    /// text.
    virtual void ShowLateMessageWindow(const std::string& text, const std::string& note) = 0;

    // The window.

    /// Sets the window title (minimised: the caption under the icon clock).
    virtual void SetTitle(std::string_view title) = 0;
    /// Whether the window is minimised (or hidden by Hide Icon).
    virtual bool IsMinimised() const = 0;
    /// The icon clock is to be painted again (the time or its font changed).
    virtual void RedrawIconClock() = 0;
    /// Moves and sizes the window without repainting; returns the rectangle it now has.
    virtual WindowRect PlaceWindow(const WindowRect& rect) = 0;
    /// The system font's and the screen's measures.
    virtual ScreenMetrics MeasureScreen() const = 0;
    /// The window is gone (closing was confirmed and the state released): end the program.
    virtual void EndProgram() = 0;

    // The clock.

    /// Starts the clock timer with this period (1 to 60 seconds); false when it cannot be started.
    /// The timer calls OnClockTick at the start of each local minute (NextMinuteStartMilliseconds)
    /// and when the system clock is set; a timer that can only count relative time wakes at the
    /// earlier of the period and the next minute (NextWakeMilliseconds). It is re-armed before the
    /// tick runs, since a tick may sit in a question for minutes.
    virtual bool StartClockTimer(int periodSeconds) = 0;
    virtual void StopClockTimer() = 0;
    /// Whether the desktop's time format is the 24-hour clock; none when it does not say.
    virtual std::optional<bool> LocaleUses24Hour() const = 0;

    // Notices: the state changed, show it again.

    /// The lines of a list box were replaced or changed wholesale (emptied and refilled).
    virtual void ListBoxChanged(ListBoxId which) = 0;
    /// The group list box was created (shown) or destroyed (hidden): lay the lists out again.
    virtual void GroupListShown(bool shown) = 0;
    /// Flags that decide command states, check marks and status panes changed.
    virtual void StateChanged() = 0;
};

/// The string-table numbers of the four questions about unsaved changes.
enum class DiscardQuestion {
    PrivateClose = 702,
    PrivateOpen = 703,
    GroupClose = 704,
    GroupOpen = 705,
};

/// The text of a question about unsaved changes.
std::string_view DiscardQuestionText(DiscardQuestion question);

/// The Yes/No question about unsaved changes, captioned "Marvend". True = go on (Yes).
bool ConfirmDiscard(UiHost& host, DiscardQuestion question);

}  // namespace marvend
