// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/calendar_time.h"
#include "model/marvend_event.h"

namespace marvend {

class Launcher;
class ExecutionHost;

/// The radio groups of the Edit Schedule Item dialog.
enum class DayRuleRadio { OneDayOnly, DailyWeekly, Monthly };  ///< 202, 203, 204
enum class ActionRadio { CommandLine, Message, Other };        ///< 210, 211, 212
enum class ShowRadio { Normal, Iconized, Hidden };             ///< 220, 221, 222

/// The two lines of the "Other" combo box, in this order.
inline constexpr std::string_view kRestartWindowsChoice = "Restart Windows";
inline constexpr std::string_view kRebootSystemChoice = "Reboot System";

/// The Browse button's file dialog.
inline constexpr std::string_view kBrowseTitle = "Browse";
inline constexpr std::string_view kBrowseDefaultExtension = "exe";
inline constexpr std::string_view kBrowseFilter =
    "Executables|*.exe;*.com;*.pif;*.bat|All Files (*.*)|*.*||";

/// What the dialog's controls hold: texts of the edits, checks of the boxes, the chosen radios.
struct EditItemForm {
    std::string date;           ///< 201
    std::string startTime;      ///< 206
    bool repeatEvery = false;   ///< 225
    std::string repeatMinutes;  ///< 227
    std::string endTime;        ///< 224
    DayRuleRadio dayRule = DayRuleRadio::OneDayOnly;
    std::uint8_t weekdays =
        0;  ///< checked weekday boxes: bit 0 Sunday (213) ... bit 6 Saturday (214)
    ActionRadio action = ActionRadio::CommandLine;
    std::string otherChoice = std::string(kRestartWindowsChoice);  ///< selected line of 1004
    std::string text;                                              ///< 207
    bool specifyWorkingDir = false;                                ///< 226
    std::string workingDir;                                        ///< 208
    ShowRadio show = ShowRadio::Normal;

    bool operator==(const EditItemForm&) const = default;
};

/// Which controls are enabled. The text (207) and the controls not named here are always enabled.
struct EditItemEnabled {
    bool weekdays = true;           ///< 213-219
    bool repeatFields = true;       ///< 227 and 224
    bool browse = true;             ///< 209
    bool showRadios = true;         ///< 220-222
    bool specifyWorkingDir = true;  ///< 226
    bool workingDir = true;         ///< 208
    bool otherChoice = true;        ///< 1004
    bool test = true;               ///< 223

    bool operator==(const EditItemEnabled&) const = default;
};

struct EditItemDialogState {
    EditItemForm form;
    EditItemEnabled enabled;
};

/// A time as the dialog's time fields show it: "%H:%M" on the 24-hour clock (09:05); otherwise the
/// 12-hour hour without a leading "0", the minute and "a" or "p" (9:05a, 12:30p, 12:05a). Empty
/// when the time has no local breakdown.
std::string FormatTimeEntry(CalendarTime time, bool use24Hour);

/// The dialog opened to add an item at `now`.
EditItemDialogState AddModeState(CalendarTime now, bool use24Hour);
/// The dialog opened on an existing item's values.
EditItemDialogState EditModeState(const EventFields& fields, bool use24Hour);

/// The controls whose click changes what is enabled.
enum class EditItemClick {
    OneDayOnly,
    DailyWeekly,
    Monthly,
    RepeatEvery,
    CommandLine,
    Message,
    Other,
    SpecifyWorkingDir
};
/// The enabling rule of a click. `form` already shows the click's result (the box's new check);
/// checks are never changed, only enabled states.
void ApplyEnablingRule(EditItemClick click, const EditItemForm& form, EditItemEnabled& enabled);

/// What OK refuses, in the order it checks.
enum class EditItemProblem {
    InvalidDate,
    InvalidTime,
    InvalidEndTime,
    EndBeforeStart,
    InvalidRepeatInterval,
    DateOutOfRange,  ///< the start or the end of the window is a time a schedule file cannot hold
};
/// The problem's message, shown in a box captioned with the application's name.
std::string_view EditItemProblemText(EditItemProblem problem);
/// Why the entry was refused, where the message alone does not say (empty otherwise); it starts in
/// lower case, to follow the message after a colon or, capitalised, on a line of its own.
std::string_view EditItemProblemReason(EditItemProblem problem);

/// OK's result: the item's values, or the first problem found (the dialog then stays open).
struct EditItemOkResult {
    std::optional<EditItemProblem> problem;
    EventFields fields;
};

/// Checks the form and builds the item's ten values. When Repeat every is not checked the interval
/// and the end of the window are not read; they keep the values of `previous` (the edited item's,
/// or the defaults in add mode). A two-digit year of 70 to 99 is 1970 to 1999, 01 to 69 is 2001 to
/// 2069.
EditItemOkResult CheckEditItemForm(const EditItemForm& form, const EventFields& previous = {});

/// A calendar date with its full year.
struct FullDate {
    int year = 0;
    int month = 0;  ///< 1-12
    int day = 0;    ///< 1-31
};
/// The same checks and values for a date given whole (marvend-cli's ISO dates); the form's date
/// field is not read.
EditItemOkResult CheckEditItemFormOn(const FullDate& date, const EditItemForm& form,
                                     const EventFields& previous = {});

/// The interval field read as an unsigned 16-bit number: leading spaces, then digits, then nothing
/// but spaces. None when it is empty, holds anything else, or exceeds 65535.
std::optional<std::uint16_t> ReadRepeatInterval(std::string_view text);

/// What Test works with: the form's current values, unchecked.
struct EditItemTestValues {
    std::uint16_t action = 0;  ///< as OK would store it
    std::string text;          ///< at most 254 bytes
    std::string workingDir;    ///< 208 when 226 is checked, else empty
    std::uint16_t showCommand = kShowNormal;

    bool operator==(const EditItemTestValues&) const = default;
};
EditItemTestValues TestValuesOf(const EditItemForm& form);

/// The Test button: a command line is launched (never logged), a message beeps and opens a message
/// window, the restart kinds do nothing. Returns the text to show in a box captioned "Error" when a
/// launch failed.
std::optional<std::string> RunEditItemTest(const EditItemForm& form, Launcher& launcher,
                                           ExecutionHost& host);

}  // namespace marvend
