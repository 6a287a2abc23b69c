#include "ui/schedule_list_box.h"

#include <QPainter>
#include <QStyledItemDelegate>

#include "ui/text_codec.h"

namespace marvend {
namespace {

/// Draws a line's tab-separated columns at the list box's column places.
class TabStopDelegate final : public QStyledItemDelegate {
  public:
    TabStopDelegate(const std::vector<int>& columns, QObject* parent)
        : QStyledItemDelegate(parent), columns_(columns) {}

    void SetColumns(const std::vector<int>& columns) { columns_ = columns; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        background.text.clear();
        QStyle* style = option.widget != nullptr ? option.widget->style() : nullptr;
        if (style != nullptr) {
            style->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);
        }
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        painter->setFont(option.font);
        painter->setPen(
            option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const QStringList pieces = index.data(Qt::DisplayRole).toString().split(QLatin1Char('\t'));
        const QRect line = option.rect.adjusted(2, 0, 0, 0);
        int x = 0;
        for (int i = 0; i < pieces.size(); ++i) {
            if (i > 0) {
                x = std::max(x, ColumnAt(i - 1, x));
            }
            const QRect cell(line.left() + x, line.top(), line.width() - x, line.height());
            painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                              pieces[i]);
            x += option.fontMetrics.horizontalAdvance(pieces[i]);
        }
        painter->restore();
    }

  private:
    /// The place of the tab after text ending at `after`: the next column place to its right;
    /// beyond the last one, places repeat at the last interval.
    int ColumnAt(int /*tabIndex*/, int after) const {
        for (const int column : columns_) {
            if (column > after) {
                return column;
            }
        }
        const int last = columns_.empty() ? 0 : columns_.back();
        const int step =
            columns_.size() >= 2 ? std::max(1, last - columns_[columns_.size() - 2]) : 32;
        int column = last;
        while (column <= after) {
            column += step;
        }
        return column;
    }

    std::vector<int> columns_;
};

}  // namespace

ListBoxAdapter::ListBoxAdapter(ListBoxModel& model, QObject* parent)
    : QAbstractListModel(parent), model_(&model), rows_(model.GetCount()) {
    model_->SetListener(this);
}

ListBoxAdapter::~ListBoxAdapter() {
    if (model_ != nullptr) {
        model_->SetListener(nullptr);
    }
}

void ListBoxAdapter::Detach() {
    beginResetModel();
    model_ = nullptr;
    rows_ = 0;
    endResetModel();
}

int ListBoxAdapter::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

QVariant ListBoxAdapter::data(const QModelIndex& index, int role) const {
    if (model_ == nullptr || !index.isValid() || index.row() >= model_->GetCount()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return FromStoredText(model_->GetText(index.row()));
    }
    if (role == Qt::UserRole) {
        return model_->GetItemData(index.row());
    }
    return {};
}

void ListBoxAdapter::LineInserted(int index) {
    reshaping_ = true;
    beginInsertRows(QModelIndex(), index, index);
    ++rows_;
    endInsertRows();
    reshaping_ = false;
    emit linesReshaped();
}

void ListBoxAdapter::LineRemoved(int index) {
    reshaping_ = true;
    beginRemoveRows(QModelIndex(), index, index);
    --rows_;
    endRemoveRows();
    reshaping_ = false;
    emit linesReshaped();
}

void ListBoxAdapter::LineDataChanged(int index) {
    const QModelIndex changed = this->index(index);
    emit dataChanged(changed, changed, {Qt::UserRole});
}

void ListBoxAdapter::ContentReset() {
    reshaping_ = true;
    beginResetModel();
    rows_ = model_ != nullptr ? model_->GetCount() : 0;
    endResetModel();
    reshaping_ = false;
    emit linesReshaped();
}

void ListBoxAdapter::SelectionChanged(int index) {
    emit selectionMoved(index);
}

ScheduleListBox::ScheduleListBox(ListBoxModel& model, std::vector<int> columns, QWidget* parent)
    : QListView(parent), adapter_(new ListBoxAdapter(model, this)), columns_(std::move(columns)) {
    setModel(adapter_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::Box);
    setItemDelegate(new TabStopDelegate(columns_, this));
    connect(adapter_, &ListBoxAdapter::selectionMoved, this, &ScheduleListBox::ShowSelection);
    connect(adapter_, &ListBoxAdapter::linesReshaped, this, &ScheduleListBox::ShowModelSelection);
    ShowSelection(model.GetCurSel());
}

void ScheduleListBox::SetColumns(std::vector<int> columns) {
    columns_ = std::move(columns);
    static_cast<TabStopDelegate*>(itemDelegate())->SetColumns(columns_);
    viewport()->update();
}

void ScheduleListBox::Detach() {
    mirroring_ = true;
    adapter_->Detach();
}

void ScheduleListBox::focusInEvent(QFocusEvent* event) {
    QListView::focusInEvent(event);
    emit focused();
}

void ScheduleListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QListView::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

void ScheduleListBox::selectionChanged(const QItemSelection& selected,
                                       const QItemSelection& deselected) {
    QListView::selectionChanged(selected, deselected);
    if (mirroring_ || adapter_->reshaping() || !adapter_->attached()) {
        return;
    }
    const QModelIndexList rows = selectionModel()->selectedRows();
    const int row = rows.isEmpty() ? ListBoxModel::kNone : rows.first().row();
    mirroring_ = true;
    adapter_->model().SetCurSel(row);
    mirroring_ = false;
    emit selectionMoved();
}

void ScheduleListBox::ShowSelection(int index) {
    Mirror(index, true);
}

void ScheduleListBox::ShowModelSelection() {
    if (adapter_->attached()) {
        // Lines came or went: the list stays where the user scrolled it.
        Mirror(adapter_->model().GetCurSel(), false);
    }
}

void ScheduleListBox::Mirror(int index, bool scroll) {
    if (mirroring_) {
        return;
    }
    mirroring_ = true;
    if (index == ListBoxModel::kNone) {
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    } else {
        const QModelIndex row = adapter_->index(index);
        selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
        if (scroll) {
            scrollTo(row);
        }
    }
    mirroring_ = false;
    emit selectionMoved();
}

}  // namespace marvend
