// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QWidget>

#include "app/main_window_state.h"

namespace marvend {

class ButtonBar;
class ScheduleListBox;
class StatusPanes;

/// The main window's client area: the button bar along the top, the status bar along the bottom,
/// the private list box and, while it is shown, the group list box, placed by the layout rule
/// over the whole client area, with the painted titles and column headers above each list.
class ScheduleArea final : public QWidget {
    Q_OBJECT
  public:
    explicit ScheduleArea(MainWindowState& state, QWidget* parent = nullptr);

    /// Creates or destroys the group list box widget for the state's group list box.
    void ShowGroupListBox(bool shown);
    /// Places the lists by the rule from the current client size and the state's metrics.
    void LayOut();

    ButtonBar* buttonBar() const { return buttonBar_; }
    StatusPanes* statusPanes() const { return statusPanes_; }
    ScheduleListBox* privateListBox() const { return privateListBox_; }
    ScheduleListBox* groupListBox() const { return groupListBox_; }
    const QFont& listFont() const { return listFont_; }

    /// The x of each column header above `list` ("Date", "Time", "Repeat Mode", "Event"), in
    /// this widget's coordinates: where the column's text starts in the lines.
    std::vector<int> HeaderPlaces(const ScheduleListBox* list) const;

  signals:
    void privateListFocused();
    void groupListFocused();
    void privateListDoubleClicked();
    void groupListDoubleClicked();
    /// A list's selected line changed: the commands' states may have changed with it.
    void selectionChanged();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    std::vector<int> ListColumns() const;
    void PaintTitleAndHeaders(QPainter& painter, const QString& title, const ScheduleListBox* list);

    MainWindowState& state_;
    QFont listFont_;
    ButtonBar* buttonBar_;
    StatusPanes* statusPanes_;
    ScheduleListBox* privateListBox_;
    ScheduleListBox* groupListBox_ = nullptr;
};

}  // namespace marvend
