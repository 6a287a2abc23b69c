// SPDX-License-Identifier: MIT
#include "app/edit_item_rules.h"

#include "app/entry_parsing.h"
#include "app/text_cut.h"
#include "engine/action_executor.h"

namespace marvend {

namespace {

// The dialog reads at most this much of a date or time field, and keeps at most this much of the
// text and the working directory.
constexpr std::size_t kEntryLimit = 11;
// The dialog hands kEntryLimit only to the date and time parsers; kTextLimit caps the text and the
// working directory for both OK and Test.
constexpr std::size_t kTextLimit = 254;

// One Day Only and Daily/Weekly map one to one; Monthly, like any value outside the three
// enumerators, falls out of the switch to the last return.
std::uint16_t RepeatModeOf(DayRuleRadio radio) {
    switch (radio) {
        case DayRuleRadio::OneDayOnly:
            return static_cast<std::uint16_t>(RepeatMode::OneDayOnly);
        case DayRuleRadio::DailyWeekly:
            return static_cast<std::uint16_t>(RepeatMode::DailyWeekly);
        case DayRuleRadio::Monthly:
            break;
    }
    return static_cast<std::uint16_t>(RepeatMode::Monthly);
}

// Other is stored as RestartWindows only when the combo text equals kRestartWindowsChoice exactly;
// any other text, an empty one included, becomes RebootSystem.
std::uint16_t ActionOf(const EditItemForm& form) {
    switch (form.action) {
        case ActionRadio::CommandLine:
            return static_cast<std::uint16_t>(ActionKind::CommandLine);
        case ActionRadio::Message:
            return static_cast<std::uint16_t>(ActionKind::Message);
        case ActionRadio::Other:
            break;
    }
    return static_cast<std::uint16_t>(form.otherChoice == kRestartWindowsChoice
                                          ? ActionKind::RestartWindows
                                          : ActionKind::RebootSystem);
}

// Hidden, like any value outside the enumerators, falls out of the switch to kShowHidden.
std::uint16_t ShowCommandOf(ShowRadio radio) {
    switch (radio) {
        case ShowRadio::Normal:
            return kShowNormal;
        case ShowRadio::Iconized:
            return kShowIconized;
        case ShowRadio::Hidden:
            break;
    }
    return kShowHidden;
}

// OK and Test both take the directory from here, so they always agree on it.
std::string WorkingDirOf(const EditItemForm& form) {
    // A checked box counts even while it is disabled (Message or Other chosen).
    return form.specifyWorkingDir ? CutText(form.workingDir, kTextLimit) : std::string();
}

// The parsers see at most kEntryLimit characters, which is longer than either one accepts (8 for a
// date, 6 for a time), so an overlong field is still refused.
std::string_view Entry(const std::string& field) {
    return std::string_view(field).substr(0, kEntryLimit);
}

}  // namespace

std::string FormatTimeEntry(CalendarTime time, bool use24Hour) {
    const auto parts = ToLocal(time);
    if (!parts) {
        return {};
    }
    if (use24Hour) {
        return FormatClockTime(*parts, true, false);
    }
    // The suffix follows the 24-hour hour: 12 and later give "p", so 13:05 shows as 1:05p and 0:05
    // as 12:05a.
    return FormatClockTime(*parts, false, false) + (parts->hour >= 12 ? "p" : "a");
}

EditItemDialogState AddModeState(CalendarTime now, bool use24Hour) {
    EditItemDialogState state;
    state.form.startTime = FormatTimeEntry(now, use24Hour);
    state.form.date = Format(now, "%x");
    // These match what ApplyEnablingRule gives the form's defaults: One Day Only, Repeat every
    // unchecked, the directory box unchecked and Command line chosen.
    state.enabled.weekdays = false;
    state.enabled.repeatFields = false;
    state.enabled.workingDir = false;
    state.enabled.otherChoice = false;
    return state;
}

EditItemDialogState EditModeState(const EventFields& fields, bool use24Hour) {
    EditItemDialogState state;
    EditItemForm& form = state.form;
    EditItemEnabled& enabled = state.enabled;

    form.startTime = FormatTimeEntry(fields.start, use24Hour);
    // In 12-hour mode a non-repeating item leaves End Time empty; in 24-hour mode the stored end
    // is always shown.
    if (use24Hour || fields.repeatEvery != 0) {
        form.endTime = FormatTimeEntry(fields.until, use24Hour);
    }
    form.date = Format(fields.start, "%x");

    // Any stored mode other than the first two opens as Monthly; only Daily/Weekly keeps the
    // weekday boxes enabled.
    if (fields.repeatMode == static_cast<std::uint16_t>(RepeatMode::OneDayOnly)) {
        form.dayRule = DayRuleRadio::OneDayOnly;
        enabled.weekdays = false;
    } else if (fields.repeatMode == static_cast<std::uint16_t>(RepeatMode::DailyWeekly)) {
        form.dayRule = DayRuleRadio::DailyWeekly;
    } else {
        form.dayRule = DayRuleRadio::Monthly;
        enabled.weekdays = false;
    }
    // Only the seven weekday bits reach the boxes, Sunday in bit 0.
    form.weekdays = fields.weekdays & 0x7F;

    if (fields.repeatEvery != 0) {
        form.repeatEvery = true;
        form.repeatMinutes = std::to_string(fields.repeatMinutes);
    } else {
        enabled.repeatFields = false;
    }

    // Any show command other than normal and iconized opens as Hidden.
    if (fields.showCommand == kShowNormal) {
        form.show = ShowRadio::Normal;
    } else if (fields.showCommand == kShowIconized) {
        form.show = ShowRadio::Iconized;
    } else {
        form.show = ShowRadio::Hidden;
    }

    // Each case sets the radio, then runs the rule a click on it would run, so the enabled states
    // match a user's own choice; an unknown kind opens as Other.
    switch (fields.action) {
        case static_cast<std::uint16_t>(ActionKind::CommandLine):
            form.action = ActionRadio::CommandLine;
            ApplyEnablingRule(EditItemClick::CommandLine, form, enabled);
            break;
        case static_cast<std::uint16_t>(ActionKind::Message):
            form.action = ActionRadio::Message;
            ApplyEnablingRule(EditItemClick::Message, form, enabled);
            break;
        default:
            form.action = ActionRadio::Other;
            ApplyEnablingRule(EditItemClick::Other, form, enabled);
            // Set after the rule, which does not read it; only RestartWindows selects the restart
            // line, and every other kind selects the reboot line.
            form.otherChoice =
                std::string(fields.action == static_cast<std::uint16_t>(ActionKind::RestartWindows)
                                ? kRestartWindowsChoice
                                : kRebootSystemChoice);
            break;
    }

    form.text = fields.text;
    // This must follow the action's rule: that rule read specifyWorkingDir while it was still
    // false, so for a command line it disabled the directory field, and this step overrides it
    // from the stored directory.
    if (!fields.workingDir.empty()) {
        form.specifyWorkingDir = true;
        form.workingDir = fields.workingDir;
        enabled.workingDir = true;  // whatever the action's rule said
    } else {
        enabled.workingDir = false;
    }
    return state;
}

// Changes only the states the clicked control governs and leaves the rest as they were; `form` is
// read only for the checks of Repeat every and Specify working dir.
void ApplyEnablingRule(EditItemClick click, const EditItemForm& form, EditItemEnabled& enabled) {
    switch (click) {
        case EditItemClick::OneDayOnly:
        case EditItemClick::Monthly:
            enabled.weekdays = false;
            break;
        case EditItemClick::DailyWeekly:
            enabled.weekdays = true;
            break;
        case EditItemClick::RepeatEvery:
            enabled.repeatFields = form.repeatEvery;
            break;
        // Command line re-enables its own controls, but it enables the directory field only when
        // its box is checked.
        case EditItemClick::CommandLine:
            enabled.browse = true;
            enabled.showRadios = true;
            enabled.specifyWorkingDir = true;
            enabled.workingDir = form.specifyWorkingDir;
            enabled.otherChoice = false;
            enabled.test = true;
            break;
        // Message and Other disable the same controls; Other alone enables the combo box, and
        // Message alone keeps Test.
        case EditItemClick::Message:
        case EditItemClick::Other:
            enabled.browse = false;
            enabled.showRadios = false;
            enabled.workingDir = false;
            enabled.specifyWorkingDir = false;
            enabled.otherChoice = click == EditItemClick::Other;
            enabled.test = click == EditItemClick::Message;
            break;
        case EditItemClick::SpecifyWorkingDir:
            enabled.workingDir = form.specifyWorkingDir;
            break;
    }
}

std::string_view EditItemProblemText(EditItemProblem problem) {
    switch (problem) {
        // Both date problems share this message; EditItemProblemReason tells them apart.
        case EditItemProblem::InvalidDate:
        case EditItemProblem::DateOutOfRange:
            return "Invalid Date";
        case EditItemProblem::InvalidTime:
            return "Invalid Time";
        case EditItemProblem::InvalidEndTime:
            return "Invalid End Time";
        case EditItemProblem::EndBeforeStart:
            return "End Time is before Start Time";
        case EditItemProblem::InvalidRepeatInterval:
            break;
    }
    return "Invalid repeat interval";
}

std::string_view EditItemProblemReason(EditItemProblem problem) {
    // A schedule file stores times as signed 32-bit seconds since 1970 (-1 meaning none).
    return problem == EditItemProblem::DateOutOfRange
               ? "a schedule file holds only times from 1 January 1970 to 19 January 2038, "
                 "03:14 UTC"
               : "";
}

std::optional<std::uint16_t> ReadRepeatInterval(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    const std::size_t digitsBegin = i;
    std::uint32_t value = 0;
    // The value is checked after each digit, so "65536" fails at its fifth digit and no run of
    // digits can overflow the 32-bit sum.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + static_cast<std::uint32_t>(text[i] - '0');
        if (value > 0xFFFF) {
            return std::nullopt;
        }
    }
    // Text with no digits, such as "" or "   ", is refused; zero is accepted here and refused by
    // CheckEditItemFormOn.
    if (i == digitsBegin) {
        return std::nullopt;
    }
    // Trailing spaces are allowed, so "  90  " reads as 90, but "90m" and "9 0" are refused.
    for (; i < text.size(); ++i) {
        if (text[i] != ' ') {
            return std::nullopt;
        }
    }
    return static_cast<std::uint16_t>(value);
}

EditItemOkResult CheckEditItemForm(const EditItemForm& form, const EventFields& previous) {
    // A date that does not parse fails before any other field is read, and the result's fields
    // stay at their defaults.
    const auto date = ParseDateEntry(Entry(form.date));
    if (!date) {
        EditItemOkResult result;
        result.problem = EditItemProblem::InvalidDate;
        return result;
    }
    // The two-digit year becomes a full one here: "3/15/24" gives 15 March 2024, and "3/15/85"
    // gives 15 March 1985.
    return CheckEditItemFormOn({FullYearOfCentury(date->year), date->month, date->day}, form,
                               previous);
}

EditItemOkResult CheckEditItemFormOn(const FullDate& date, const EditItemForm& form,
                                     const EventFields& previous) {
    EditItemOkResult result;
    const auto start = ParseTimeEntry(Entry(form.startTime));
    if (!start) {
        result.problem = EditItemProblem::InvalidTime;
        return result;
    }
    std::optional<TimeEntry> end;
    std::uint16_t interval = 0;
    if (form.repeatEvery) {
        end = ParseTimeEntry(Entry(form.endTime));
        if (!end) {
            result.problem = EditItemProblem::InvalidEndTime;
            return result;
        }
        // Only the hour and minute are compared, on the same date; an end equal to the start
        // passes, while 9:00 to 8:59 fails.
        if (end->hour < start->hour || (end->hour == start->hour && end->minute < start->minute)) {
            result.problem = EditItemProblem::EndBeforeStart;
            return result;
        }
        const auto minutes = ReadRepeatInterval(form.repeatMinutes);
        // Zero is refused along with unreadable text, so a repeating item has an interval of 1 to
        // 65535 minutes.
        if (!minutes || *minutes == 0) {
            result.problem = EditItemProblem::InvalidRepeatInterval;
            return result;
        }
        interval = *minutes;
    }

    EventFields& fields = result.fields;
    // Both ends are built on the one entered date with the seconds at zero; a kInvalidTime result
    // is caught after all the fields are set.
    fields.start = FromLocal(date.year, date.month, date.day, start->hour, start->minute, 0);
    fields.repeatEvery = form.repeatEvery ? 1 : 0;
    if (form.repeatEvery) {
        fields.repeatMinutes = interval;
        fields.until = FromLocal(date.year, date.month, date.day, end->hour, end->minute, 0);
    } else {
        fields.repeatMinutes = previous.repeatMinutes;
        fields.until = previous.until;
    }
    fields.repeatMode = RepeatModeOf(form.dayRule);
    fields.weekdays = form.weekdays & 0x7F;
    fields.action = ActionOf(form);
    fields.text = CutText(form.text, kTextLimit);
    fields.showCommand = ShowCommandOf(form.show);
    fields.workingDir = WorkingDirOf(form);
    // Stored, such a time would read back as "no time" (-1) or as another moment.
    if (fields.start == kInvalidTime || (form.repeatEvery && fields.until == kInvalidTime)) {
        // Unlike the earlier returns, this one leaves the fields filled in alongside the problem.
        result.problem = EditItemProblem::DateOutOfRange;
    }
    return result;
}

EditItemTestValues TestValuesOf(const EditItemForm& form) {
    // These are the same helpers OK uses, so Test works with the action, text, directory and show
    // command OK would store, with no date or time checks.
    return {ActionOf(form), CutText(form.text, kTextLimit), WorkingDirOf(form),
            ShowCommandOf(form.show)};
}

std::optional<std::string> RunEditItemTest(const EditItemForm& form, Launcher& launcher,
                                           ExecutionHost& host) {
    const EditItemTestValues values = TestValuesOf(form);
    return TestItemAction(values.action, values.text, values.workingDir, values.showCommand,
                          launcher, host);
}

}  // namespace marvend
