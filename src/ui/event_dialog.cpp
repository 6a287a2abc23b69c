// SPDX-License-Identifier: MIT
#include "ui/event_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "engine/action_executor.h"
#include "engine/execution_host.h"
#include "engine/launcher.h"
#include "ui/dialog_units.h"
#include "ui/password_dialogs.h"
#include "ui/text_codec.h"

namespace marvend {
namespace {

// Runs the Edit Schedule Item dialog as a thin view over core rules. The constructor takes the
// starting form and enabled states from AddModeState or EditModeState, and ShowForm and
// ShowEnabled copy them into the controls. Each tracked click reads the form back with ReadForm
// and lets ApplyEnablingRule update enabled_. Browse, Test and OK hand the read form to the
// services or to CheckEditItemForm, and result_ is set only when that check finds no problem.
// EditText reads one line edit back as stored text.
std::string EditText(const EventDialogControls& c, int id) {
    return ToStoredText(c.edit(id)->text());
}

}  // namespace

EventDialog::EventDialog(const EditItemRequest& request, EventDialogServices services,
                         QWidget* owner)
    : QDialog(owner), services_(services) {
    setWindowTitle(QStringLiteral("Edit Schedule Item"));
    setFont(DialogFont());
    setFixedSize(DialogUnits(font()).Size(231, 217));
    // controls_ must exist before anything below, because ShowForm, ShowEnabled, ReadForm and the
    // connections all dereference it.
    controls_ = std::make_unique<EventDialogControls>(this);
    QComboBox* other = controls_->otherCombo();
    // The choices are added before ShowForm so that findText can match the stored choice.
    other->addItem(FromStoredText(kRestartWindowsChoice));
    other->addItem(FromStoredText(kRebootSystemChoice));

    const EditItemDialogState state = request.mode == EditItemMode::Add
                                          ? AddModeState(request.now, request.use24Hour)
                                          : EditModeState(request.fields, request.use24Hour);
    // previous_ holds the original fields only when editing, and OK passes it to
    // CheckEditItemForm. In Add mode it keeps its default.
    if (request.mode == EditItemMode::Edit) {
        previous_ = request.fields;
    }
    ShowForm(state.form);
    // enabled_ must be set before ShowEnabled reads it. It is also the state each later click
    // changes.
    enabled_ = state.enabled;
    ShowEnabled();

    const std::pair<int, EditItemClick> clicks[] = {
        {kOneDayOnlyRadio, EditItemClick::OneDayOnly},
        {kDailyWeeklyRadio, EditItemClick::DailyWeekly},
        {kMonthlyRadio, EditItemClick::Monthly},
        {kRepeatEveryBox, EditItemClick::RepeatEvery},
        {kCommandLineRadio, EditItemClick::CommandLine},
        {kMessageRadio, EditItemClick::Message},
        {kOtherRadio, EditItemClick::Other},
        {kWorkingDirBox, EditItemClick::SpecifyWorkingDir},
    };
    for (const auto& [id, click] : clicks) {
        auto* button = qobject_cast<QAbstractButton*>(controls_->control(id));
        // Each lambda keeps its own copy of click, made through the init-capture.
        connect(button, &QAbstractButton::clicked, this, [this, click = click] { Clicked(click); });
    }
    connect(controls_->button(kBrowseButton), &QPushButton::clicked, this, &EventDialog::Browse);
    connect(controls_->button(kTestButton), &QPushButton::clicked, this, &EventDialog::Test);
    connect(controls_->button(kOkButton), &QPushButton::clicked, this, &EventDialog::accept);
    connect(controls_->button(kCancelButton), &QPushButton::clicked, this, &EventDialog::reject);
    controls_->control(kDateEdit)->setFocus();
}

EventDialog::~EventDialog() = default;

EditItemForm EventDialog::ReadForm() const {
    const EventDialogControls& c = *controls_;
    EditItemForm form;
    form.date = EditText(c, kDateEdit);
    form.startTime = EditText(c, kStartTimeEdit);
    form.repeatEvery = c.checkBox(kRepeatEveryBox)->isChecked();
    form.repeatMinutes = EditText(c, kRepeatMinutesEdit);
    form.endTime = EditText(c, kEndTimeEdit);
    // If neither of the first two radios is checked, Monthly is chosen, even when no radio is
    // checked at all.
    form.dayRule = c.radio(kOneDayOnlyRadio)->isChecked()    ? DayRuleRadio::OneDayOnly
                   : c.radio(kDailyWeeklyRadio)->isChecked() ? DayRuleRadio::DailyWeekly
                                                             : DayRuleRadio::Monthly;
    form.weekdays = 0;
    // Box i sets bit i: with boxes 0 and 2 checked, weekdays is binary 101, that is 5.
    for (int bit = 0; bit < 7; ++bit) {
        if (c.checkBox(kWeekdayBoxes[bit])->isChecked()) {
            form.weekdays = static_cast<std::uint8_t>(form.weekdays | (1u << bit));
        }
    }
    // With neither of the first two checked, the action is Other. The show radios below fall back
    // to Hidden the same way.
    form.action = c.radio(kCommandLineRadio)->isChecked() ? ActionRadio::CommandLine
                  : c.radio(kMessageRadio)->isChecked()   ? ActionRadio::Message
                                                          : ActionRadio::Other;
    form.otherChoice = ToStoredText(c.otherCombo()->currentText());
    form.text = EditText(c, kTextEdit);
    form.specifyWorkingDir = c.checkBox(kWorkingDirBox)->isChecked();
    form.workingDir = EditText(c, kWorkingDirEdit);
    form.show = c.radio(kNormalRadio)->isChecked()     ? ShowRadio::Normal
                : c.radio(kIconizedRadio)->isChecked() ? ShowRadio::Iconized
                                                       : ShowRadio::Hidden;
    return form;
}

void EventDialog::ShowForm(const EditItemForm& form) {
    const EventDialogControls& c = *controls_;
    c.edit(kDateEdit)->setText(FromStoredText(form.date));
    c.edit(kStartTimeEdit)->setText(FromStoredText(form.startTime));
    c.checkBox(kRepeatEveryBox)->setChecked(form.repeatEvery);
    c.edit(kRepeatMinutesEdit)->setText(FromStoredText(form.repeatMinutes));
    c.edit(kEndTimeEdit)->setText(FromStoredText(form.endTime));
    switch (form.dayRule) {
        case DayRuleRadio::OneDayOnly:
            c.radio(kOneDayOnlyRadio)->setChecked(true);
            break;
        case DayRuleRadio::DailyWeekly:
            c.radio(kDailyWeeklyRadio)->setChecked(true);
            break;
        case DayRuleRadio::Monthly:
            c.radio(kMonthlyRadio)->setChecked(true);
            break;
    }
    for (int bit = 0; bit < 7; ++bit) {
        c.checkBox(kWeekdayBoxes[bit])->setChecked((form.weekdays >> bit) & 1u);
    }
    switch (form.action) {
        case ActionRadio::CommandLine:
            c.radio(kCommandLineRadio)->setChecked(true);
            break;
        case ActionRadio::Message:
            c.radio(kMessageRadio)->setChecked(true);
            break;
        case ActionRadio::Other:
            c.radio(kOtherRadio)->setChecked(true);
            break;
    }
    const int choice = c.otherCombo()->findText(FromStoredText(form.otherChoice));
    // A stored choice that is not among the combo's items falls back to the first item.
    c.otherCombo()->setCurrentIndex(choice < 0 ? 0 : choice);
    c.edit(kTextEdit)->setText(FromStoredText(form.text));
    c.checkBox(kWorkingDirBox)->setChecked(form.specifyWorkingDir);
    c.edit(kWorkingDirEdit)->setText(FromStoredText(form.workingDir));
    switch (form.show) {
        case ShowRadio::Normal:
            c.radio(kNormalRadio)->setChecked(true);
            break;
        case ShowRadio::Iconized:
            c.radio(kIconizedRadio)->setChecked(true);
            break;
        case ShowRadio::Hidden:
            c.radio(kHiddenRadio)->setChecked(true);
            break;
    }
}

void EventDialog::ShowEnabled() {
    const EventDialogControls& c = *controls_;
    for (const int box : kWeekdayBoxes) {
        c.control(box)->setEnabled(enabled_.weekdays);
    }
    c.control(kRepeatMinutesEdit)->setEnabled(enabled_.repeatFields);
    c.control(kEndTimeEdit)->setEnabled(enabled_.repeatFields);
    c.control(kBrowseButton)->setEnabled(enabled_.browse);
    for (const int radio : {kNormalRadio, kIconizedRadio, kHiddenRadio}) {
        c.control(radio)->setEnabled(enabled_.showRadios);
    }
    c.control(kWorkingDirBox)->setEnabled(enabled_.specifyWorkingDir);
    c.control(kWorkingDirEdit)->setEnabled(enabled_.workingDir);
    c.control(kOtherCombo)->setEnabled(enabled_.otherChoice);
    c.control(kTestButton)->setEnabled(enabled_.test);
}

void EventDialog::Clicked(EditItemClick click) {
    // The form is read after the click has changed the controls, so the rule sees the new state.
    ApplyEnablingRule(click, ReadForm(), enabled_);
    ShowEnabled();
}

void EventDialog::Browse() {
    // Without a host, Browse does nothing. Test likewise needs both a launcher and an execution
    // service.
    if (services_.host == nullptr) {
        return;
    }
    const std::optional<std::string> path = services_.host->RunFileDialog(BrowseDialog());
    if (!path) {
        return;
    }
    // The first space ends the program's name, so a path with a space is quoted to launch whole.
    QString text = FromStoredText(*path);
    if (text.contains(QLatin1Char(' '))) {
        // Example: /opt/my app/run becomes "/opt/my app/run" with the surrounding quotes.
        text = QLatin1Char('"') + text + QLatin1Char('"');
    }
    controls_->edit(kTextEdit)->setText(text);
}

void EventDialog::Test() {
    if (services_.launcher == nullptr || services_.execution == nullptr) {
        return;
    }
    const std::optional<std::string> error =
        RunEditItemTest(ReadForm(), *services_.launcher, *services_.execution);
    // Only a failure is shown. A successful test shows nothing here.
    if (error) {
        ShowPlainMessage(this, FromStoredText(kTestErrorCaption), FromStoredText(*error));
    }
}

void EventDialog::accept() {
    const EditItemOkResult checked = CheckEditItemForm(ReadForm(), previous_);
    if (checked.problem) {
        // Without a host, the caption falls back to "marvend".
        const QString caption = services_.host != nullptr
                                    ? FromStoredText(services_.host->ApplicationName())
                                    : QStringLiteral("marvend");
        QString text = FromStoredText(EditItemProblemText(*checked.problem));
        const QString reason = FromStoredText(EditItemProblemReason(*checked.problem));
        if (!reason.isEmpty()) {
            // The reason is capitalised and ends with a full stop, so "too late" becomes "Too
            // late." after a blank line.
            text += QStringLiteral("\n\n") + reason.front().toUpper() + reason.mid(1) + u'.';
        }
        ShowPlainMessage(this, caption, text);
        // The dialog stays open and result_ is left unchanged.
        return;
    }
    // result_ is filled before QDialog::accept, so it is ready once the dialog closes.
    result_ = checked.fields;
    QDialog::accept();
}

}  // namespace marvend
