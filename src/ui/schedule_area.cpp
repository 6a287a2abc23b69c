// SPDX-License-Identifier: MIT
#include "ui/schedule_area.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

#include "ui/button_bar.h"
#include "ui/dialog_look.h"
#include "ui/dialog_units.h"
#include "ui/font_conversion.h"
#include "ui/list_columns.h"
#include "ui/list_layout.h"
#include "ui/schedule_list_box.h"
#include "ui/status_panes.h"

namespace marvend {
namespace {

ListMetrics MetricsOf(const MainWindowState& state) {
    return {state.listTop, state.marginX, state.marginY, state.charWidthX2, state.charHeight};
}

/// The system's horizontal dialog base unit, from the desktop's default font.
int SystemBaseUnit() {
    return DialogUnits(QApplication::font()).baseX();
}

}  // namespace

ScheduleArea::ScheduleArea(MainWindowState& state, QWidget* parent)
    : QWidget(parent), state_(state), listFont_(FontFromLogical(state.listFont)) {
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, kDialogGrey);
    setPalette(grey);

    buttonBar_ = new ButtonBar(this);
    statusPanes_ = new StatusPanes(listFont_, this);
    // Small enough for any screen, large enough that the status panes never overlap and a few
    // lines of each list show.
    const int lineHeight = QFontMetrics(listFont_).height();
    setMinimumSize(statusPanes_->minimumSizeHint().width(),
                   state_.listTop + buttonBar_->height() + statusPanes_->height() +
                       2 * state_.marginY + 8 * lineHeight);
    privateListBox_ = new ScheduleListBox(state_.privateListBox, ListColumns(), this);
    privateListBox_->setFont(listFont_);
    privateListBox_->setAccessibleName(QStringLiteral("Private Schedule"));
    connect(privateListBox_, &ScheduleListBox::focused, this, &ScheduleArea::privateListFocused);
    connect(privateListBox_, &ScheduleListBox::doubleClicked, this,
            &ScheduleArea::privateListDoubleClicked);
    connect(privateListBox_, &ScheduleListBox::selectionMoved, this,
            &ScheduleArea::selectionChanged);
}

std::vector<int> ScheduleArea::ListColumns() const {
    // The tab stops are the least; the list font's widest date, time and repeat mode may push
    // a column further right.
    const ListMetrics metrics = MetricsOf(state_);
    const int base = SystemBaseUnit();
    std::vector<int> tabStops;
    for (const int tab : kListTabStops) {
        tabStops.push_back(HeaderColumnX(tab, base, metrics) - metrics.marginX);
    }
    return ListColumnStarts(QFontMetrics(listFont_), tabStops);
}

std::vector<int> ScheduleArea::HeaderPlaces(const ScheduleListBox* list) const {
    const int origin = list->x() + list->TextOriginX();
    std::vector<int> places = {origin};
    for (const int column : list->columns()) {
        places.push_back(origin + column);
    }
    return places;
}

void ScheduleArea::ShowGroupListBox(bool shown) {
    if (!shown) {
        if (groupListBox_ != nullptr) {
            // The state's list box model is already gone: the widget must not touch it again.
            // It may be the widget whose double-click is still on the stack (a dialog it opened
            // ran a tick that left group mode), so it goes once the loop is back.
            groupListBox_->Detach();
            groupListBox_->disconnect(this);
            groupListBox_->hide();
            groupListBox_->deleteLater();
            groupListBox_ = nullptr;
        }
    } else if (groupListBox_ == nullptr && state_.groupListBox) {
        groupListBox_ = new ScheduleListBox(*state_.groupListBox, ListColumns(), this);
        groupListBox_->setFont(listFont_);
        groupListBox_->setAccessibleName(QStringLiteral("Group Schedule"));
        connect(groupListBox_, &ScheduleListBox::focused, this, &ScheduleArea::groupListFocused);
        connect(groupListBox_, &ScheduleListBox::doubleClicked, this,
                &ScheduleArea::groupListDoubleClicked);
        connect(groupListBox_, &ScheduleListBox::selectionMoved, this,
                &ScheduleArea::selectionChanged);
        groupListBox_->show();
    }
    LayOut();
    update();
}

void ScheduleArea::LayOut() {
    buttonBar_->setGeometry(0, 0, width(), buttonBar_->height());
    statusPanes_->setGeometry(0, height() - statusPanes_->height(), width(),
                              statusPanes_->height());
    const ListPlaces places =
        LayOutLists(width(), height(), MetricsOf(state_), groupListBox_ != nullptr);
    privateListBox_->setGeometry(places.privateList);
    privateListBox_->SetColumns(ListColumns());
    if (groupListBox_ != nullptr) {
        groupListBox_->setGeometry(places.groupList);
        groupListBox_->SetColumns(ListColumns());
    }
}

void ScheduleArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut();
}

void ScheduleArea::PaintTitleAndHeaders(QPainter& painter, const QString& title,
                                        const ScheduleListBox* list) {
    const QFontMetrics metrics(listFont_);
    const int h = metrics.height();
    const int w = metrics.horizontalAdvance(title);
    const auto draw = [&](int x, int y, const QString& text) {
        painter.drawText(QRect(x, y, metrics.horizontalAdvance(text), h),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    };
    const int listTopY = list->y();
    draw((width() - w) / 2, listTopY - 2 * h - 10, title);
    // Each header starts where its column starts in the lines below.
    const int y = listTopY - h - 5;
    const QString headers[] = {QStringLiteral("Date"), QStringLiteral("Time"),
                               QStringLiteral("Repeat Mode"), QStringLiteral("Event")};
    const std::vector<int> places = HeaderPlaces(list);
    for (std::size_t i = 0; i < places.size() && i < std::size(headers); ++i) {
        draw(places[i], y, headers[i]);
    }
}

void ScheduleArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(listFont_);
    painter.setPen(Qt::black);
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(kDialogGrey);
    PaintTitleAndHeaders(painter, QStringLiteral("Private Schedule"), privateListBox_);
    if (groupListBox_ != nullptr) {
        PaintTitleAndHeaders(painter, QStringLiteral("Group Schedule"), groupListBox_);
    }
}

}  // namespace marvend
