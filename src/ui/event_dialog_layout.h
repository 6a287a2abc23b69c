// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>
#include <map>

class QCheckBox;
class QComboBox;
class QDialog;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace marvend {

/// The control numbers of the Edit Schedule Item dialog.
enum EventControl : int {
    kDateEdit = 201,
    kOneDayOnlyRadio = 202,
    kDailyWeeklyRadio = 203,
    kMonthlyRadio = 204,
    kStartTimeEdit = 206,
    kTextEdit = 207,
    kWorkingDirEdit = 208,
    kBrowseButton = 209,
    kCommandLineRadio = 210,
    kMessageRadio = 211,
    kOtherRadio = 212,
    kSundayBox = 213,
    kSaturdayBox = 214,
    kMondayBox = 215,
    kTuesdayBox = 216,
    kWednesdayBox = 217,
    kThursdayBox = 218,
    kFridayBox = 219,
    kNormalRadio = 220,
    kIconizedRadio = 221,
    kHiddenRadio = 222,
    kTestButton = 223,
    kEndTimeEdit = 224,
    kRepeatEveryBox = 225,
    kWorkingDirBox = 226,
    kRepeatMinutesEdit = 227,
    kOtherCombo = 1004,
    kOkButton = 1,
    kCancelButton = 2,
};

/// The weekday boxes in weekday-bit order: bit 0 Sunday ... bit 6 Saturday.
inline constexpr int kWeekdayBoxes[7] = {kSundayBox,   kMondayBox, kTuesdayBox, kWednesdayBox,
                                         kThursdayBox, kFridayBox, kSaturdayBox};

/// The controls of the Edit Schedule Item dialog, built in template order (which is also the tab
/// order) at the template's places converted with the dialog font, each radio group exclusive.
class EventDialogControls {
  public:
    explicit EventDialogControls(QDialog* dialog);

    QWidget* control(int id) const;
    QLineEdit* edit(int id) const;
    QCheckBox* checkBox(int id) const;
    QRadioButton* radio(int id) const;
    QPushButton* button(int id) const;
    QComboBox* otherCombo() const;

  private:
    std::map<int, QWidget*> controls_;
};

}  // namespace marvend
