// SPDX-License-Identifier: MIT
#include "ui/event_dialog_layout.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ui/dialog_units.h"

namespace marvend {
namespace {

// One row of the dialog's template. `kind` picks the widget class, `id` is the number the widget
// is stored under in `controls_`, and `text` is a Latin-1 caption in which '&' marks the mnemonic.
// `x`, `y`, `width` and `height` are dialog units that `DialogUnits::Place` converts with the
// dialog font. `startsGroup` is read only for radios, where it opens a new exclusive group.
struct Template {
    enum Kind { Label, Edit, CheckBox, Radio, Combo, Button, DefaultButton } kind;
    int id;  // 0 for the labels
    const char* text;
    int x, y, width, height;
    bool startsGroup;
};

// Template 200, in its own order.
constexpr Template kTemplate[] = {
    {Template::Label, 0, "&Date:", 36, 10, 20, 8, false},
    {Template::Edit, kDateEdit, "", 59, 8, 43, 12, false},
    {Template::Label, 0, "&Time:", 115, 10, 20, 8, false},
    {Template::Edit, kStartTimeEdit, "", 138, 8, 32, 12, false},
    {Template::CheckBox, kRepeatEveryBox, "&Repeat every", 22, 29, 56, 10, false},
    {Template::Edit, kRepeatMinutesEdit, "", 81, 28, 21, 12, false},
    {Template::Edit, kEndTimeEdit, "", 152, 28, 32, 12, true},
    {Template::Radio, kOneDayOnlyRadio, "&One Day Only", 7, 51, 63, 10, true},
    {Template::Radio, kDailyWeeklyRadio, "Repeat Daily/&Weekly", 7, 67, 84, 10, false},
    {Template::Radio, kMonthlyRadio, "Repeat &Monthly", 7, 83, 68, 10, false},
    {Template::CheckBox, kSundayBox, "Sun", 102, 51, 29, 10, true},
    {Template::CheckBox, kMondayBox, "Mon", 102, 67, 29, 10, false},
    {Template::CheckBox, kTuesdayBox, "Tue", 102, 83, 28, 10, false},
    {Template::CheckBox, kWednesdayBox, "Wed", 137, 51, 31, 10, false},
    {Template::CheckBox, kThursdayBox, "Thu", 137, 67, 28, 10, false},
    {Template::CheckBox, kFridayBox, "Fri", 137, 83, 22, 10, false},
    {Template::CheckBox, kSaturdayBox, "Sat", 174, 51, 27, 10, false},
    {Template::Radio, kCommandLineRadio, "&Command Line:", 7, 106, 60, 10, true},
    {Template::Radio, kMessageRadio, "Me&ssage:", 72, 106, 42, 10, false},
    {Template::Radio, kOtherRadio, "Oth&er:", 119, 106, 32, 10, false},
    {Template::Combo, kOtherCombo, "", 155, 105, 72, 39, false},
    {Template::Edit, kTextEdit, "", 26, 125, 129, 12, true},
    {Template::Button, kBrowseButton, "Browse...", 163, 124, 40, 14, true},
    {Template::CheckBox, kWorkingDirBox, "S&pecify Working Directory:", 7, 141, 101, 10, true},
    {Template::Edit, kWorkingDirEdit, "", 26, 157, 129, 12, false},
    {Template::Radio, kNormalRadio, "&Normal", 54, 177, 35, 10, true},
    {Template::Radio, kIconizedRadio, "&Iconized", 95, 177, 41, 10, false},
    {Template::Radio, kHiddenRadio, "&Hidden", 142, 177, 35, 10, false},
    {Template::DefaultButton, kOkButton, "OK", 39, 197, 40, 14, true},
    {Template::Button, kCancelButton, "Cancel", 95, 197, 40, 14, false},
    {Template::Label, 0, "minutes until:", 106, 30, 44, 8, false},
    {Template::Button, kTestButton, "Test", 151, 197, 40, 14, false},
};

/// What a screen reader calls the edit fields, whose labels are not their buddies (or are
/// captions of other controls).
QString AccessibleNameOf(int id) {
    // Ids not listed here get an empty string, and the constructor then leaves that widget's
    // accessible name unset.
    switch (id) {
        case kDateEdit:
            return QStringLiteral("Date");
        case kStartTimeEdit:
            return QStringLiteral("Time");
        case kRepeatMinutesEdit:
            return QStringLiteral("Repeat every minutes");
        case kEndTimeEdit:
            return QStringLiteral("Until");
        case kTextEdit:
            return QStringLiteral("Command line or message");
        case kWorkingDirEdit:
            return QStringLiteral("Working directory");
        default:
            return QString();
    }
}

}  // namespace

// Walks `kTemplate` once, in row order, creating every widget with the dialog as its Qt parent, so
// the dialog owns and deletes them. `controls_` only holds pointers to the widgets. Labels are
// created and placed but never stored, tab-chained or given a name.
EventDialogControls::EventDialogControls(QDialog* dialog) {
    const DialogUnits units(dialog->font());
    // The radio group that new radios join. For example, `kOneDayOnlyRadio` opens a group that the
    // Daily/Weekly and Monthly radios join, and `kCommandLineRadio` then opens a second group.
    // `QButtonGroup` is exclusive by default, so one radio per group stays checked.
    QButtonGroup* radios = nullptr;
    // A label with a mnemonic that waits for the next non-label widget to become its buddy;
    // "&Date:" goes to `kDateEdit`, for example.
    QLabel* pendingLabel = nullptr;
    // The last non-label widget created, so each new one is chained after it in the tab order.
    QWidget* previous = nullptr;
    for (const Template& t : kTemplate) {
        const QString text = QString::fromLatin1(t.text);
        QWidget* widget = nullptr;
        switch (t.kind) {
            case Template::Label: {
                auto* label = new QLabel(text, dialog);
                label->setTextFormat(Qt::PlainText);
                // A label's mnemonic moves the focus to the control after it in the template.
                pendingLabel = text.contains(QLatin1Char('&')) ? label : nullptr;
                widget = label;
                break;
            }
            case Template::Edit:
                widget = new QLineEdit(dialog);
                break;
            case Template::CheckBox:
                widget = new QCheckBox(text, dialog);
                break;
            case Template::Radio: {
                auto* radio = new QRadioButton(text, dialog);
                // The null check makes the first radio in the template open a group even if its
                // row did not set `startsGroup`.
                if (t.startsGroup || radios == nullptr) {
                    radios = new QButtonGroup(dialog);
                }
                radios->addButton(radio);
                widget = radio;
                break;
            }
            case Template::Combo: {
                auto* combo = new QComboBox(dialog);
                // Caps the open drop-down list at four rows before it scrolls.
                combo->setMaxVisibleItems(4);
                widget = combo;
                break;
            }
            case Template::Button:
            case Template::DefaultButton: {
                auto* button = new QPushButton(text, dialog);
                // No button becomes default by taking the focus, so Enter always goes to the one
                // `DefaultButton` row, OK, whichever control has the focus.
                button->setAutoDefault(false);
                button->setDefault(t.kind == Template::DefaultButton);
                widget = button;
                break;
            }
        }
        // The combo box's template height includes its drop-down list; the box itself is one
        // edit high.
        units.Place(widget, t.x, t.y, t.width, t.kind == Template::Combo ? 12 : t.height);
        if (t.kind != Template::Label) {
            if (pendingLabel != nullptr) {
                pendingLabel->setBuddy(widget);
                pendingLabel = nullptr;
            }
            if (previous != nullptr) {
                // Tab order follows template rows, not control numbers: Test comes after Cancel
                // although its row is last and its number is lower.
                QWidget::setTabOrder(previous, widget);
            }
            previous = widget;
            // Each id appears once in the template; a repeated id would overwrite the earlier
            // widget here.
            controls_[t.id] = widget;
            if (const QString name = AccessibleNameOf(t.id); !name.isEmpty()) {
                widget->setAccessibleName(name);
            }
        }
    }
}

// Returns null for any id not built here, including 0, the id the labels carry.
QWidget* EventDialogControls::control(int id) const {
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

// `qobject_cast` gives null when the id names a widget of another class; for example,
// `edit(kSundayBox)` is null.
QLineEdit* EventDialogControls::edit(int id) const {
    return qobject_cast<QLineEdit*>(control(id));
}

QCheckBox* EventDialogControls::checkBox(int id) const {
    return qobject_cast<QCheckBox*>(control(id));
}

QRadioButton* EventDialogControls::radio(int id) const {
    return qobject_cast<QRadioButton*>(control(id));
}

QPushButton* EventDialogControls::button(int id) const {
    return qobject_cast<QPushButton*>(control(id));
}

// The only combo box, so it needs no id parameter.
QComboBox* EventDialogControls::otherCombo() const {
    return qobject_cast<QComboBox*>(control(kOtherCombo));
}

}  // namespace marvend
