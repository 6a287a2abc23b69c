#include "ui/schedule_area.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

#include "ui/button_bar.h"
#include "ui/dialog_look.h"
#include "ui/dialog_units.h"
#include "ui/font_conversion.h"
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
    privateListBox_ = new ScheduleListBox(state_.privateListBox, ListColumns(), this);
    privateListBox_->setFont(listFont_);
    connect(privateListBox_, &ScheduleListBox::focused, this, &ScheduleArea::privateListFocused);
    connect(privateListBox_, &ScheduleListBox::doubleClicked, this,
            &ScheduleArea::privateListDoubleClicked);
    connect(privateListBox_, &ScheduleListBox::selectionMoved, this,
            &ScheduleArea::selectionChanged);
}

std::vector<int> ScheduleArea::ListColumns() const {
    // The headers' places, measured from the list's own left edge, so lines sit under them.
    const ListMetrics metrics = MetricsOf(state_);
    const int base = SystemBaseUnit();
    std::vector<int> columns;
    for (const int tab : kListTabStops) {
        columns.push_back(HeaderColumnX(tab, base, metrics) - metrics.marginX);
    }
    return columns;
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

void ScheduleArea::PaintTitleAndHeaders(QPainter& painter, const QString& title, int listTopY) {
    const QFontMetrics metrics(listFont_);
    const int h = metrics.height();
    const int w = metrics.horizontalAdvance(title);
    const auto draw = [&](int x, int y, const QString& text) {
        painter.drawText(QRect(x, y, metrics.horizontalAdvance(text), h),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    };
    draw((width() - w) / 2, listTopY - 2 * h - 10, title);
    const ListMetrics lm = MetricsOf(state_);
    const int base = SystemBaseUnit();
    const int y = listTopY - h - 5;
    draw(lm.marginX, y, QStringLiteral("Date"));
    draw(HeaderColumnX(kListTabStops[0], base, lm), y, QStringLiteral("Time"));
    draw(HeaderColumnX(kListTabStops[1], base, lm), y, QStringLiteral("Repeat Mode"));
    draw(HeaderColumnX(kListTabStops[2], base, lm), y, QStringLiteral("Event"));
}

void ScheduleArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(listFont_);
    painter.setPen(Qt::black);
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(kDialogGrey);
    PaintTitleAndHeaders(painter, QStringLiteral("Private Schedule"), state_.listTop);
    if (groupListBox_ != nullptr) {
        const ListPlaces places = LayOutLists(width(), height(), MetricsOf(state_), true);
        PaintTitleAndHeaders(painter, QStringLiteral("Group Schedule"), places.groupTop);
    }
}

}  // namespace marvend
