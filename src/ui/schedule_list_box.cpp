// SPDX-License-Identifier: MIT
#include "ui/schedule_list_box.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "ui/list_columns.h"
#include "ui/text_codec.h"

namespace marvend {
namespace {

/// Draws a line's tab-separated pieces at the list box's column places, each clipped to its column.
class TabStopDelegate final : public QStyledItemDelegate {
  public:
    // Keeps its own copy of the column places. ScheduleListBox::SetColumns must pass new places
    // through SetColumns, or the lines keep drawing at the old ones.
    TabStopDelegate(const std::vector<int>& columns, QObject* parent)
        : QStyledItemDelegate(parent), columns_(columns) {}

    void SetColumns(const std::vector<int>& columns) { columns_ = columns; }

    // Draws a row in two passes. First the style paints the background, the highlight and the
    // focus frame with the text blanked, so the raw tab-containing string never shows. Then each
    // piece from PlaceLinePieces is drawn inside its own column rectangle.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        background.text.clear();
        // Without a widget there is no style to ask, so only the text is drawn.
        QStyle* style = option.widget != nullptr ? option.widget->style() : nullptr;
        if (style != nullptr) {
            style->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);
        }
        // Selected lines use the palette's highlighted-text colour so the text stays readable on
        // the highlight drawn above.
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        painter->setFont(option.font);
        painter->setPen(
            option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        // The text starts kTextIndent pixels right of the line's edge, which matches
        // ScheduleListBox::TextOriginX, the origin the header places are measured from.
        const QRect line = option.rect.adjusted(ScheduleListBox::kTextIndent, 0, 0, 0);
        for (const LinePiece& piece :
             PlaceLinePieces(index.data(Qt::DisplayRole).toString(), line, columns_)) {
            painter->save();
            // Intersecting with the piece's rectangle keeps a long date or event text out of the
            // next column. The inner save and restore drop that clip before the next piece.
            painter->setClipRect(piece.rect, Qt::IntersectClip);
            painter->drawText(piece.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                              piece.text);
            painter->restore();
        }
        painter->restore();
    }

  private:
    std::vector<int> columns_;
};

}  // namespace

// The adapter registers itself as the model's listener. rows_ is its own count, moved only between
// the begin and end calls below, so Qt sees the count change where it expects it.
ListBoxAdapter::ListBoxAdapter(ListBoxModel& model, QObject* parent)
    : QAbstractListModel(parent), model_(&model), rows_(model.GetCount()) {
    model_->SetListener(this);
}

// Only an attached adapter unregisters: after Detach the model may already be gone.
ListBoxAdapter::~ListBoxAdapter() {
    if (model_ != nullptr) {
        model_->SetListener(nullptr);
    }
}

// Resets views to zero rows; with model_ null, data() answers nothing for any index afterwards.
void ListBoxAdapter::Detach() {
    beginResetModel();
    model_ = nullptr;
    rows_ = 0;
    endResetModel();
}

// A flat list: only the invisible root has rows.
int ListBoxAdapter::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

QVariant ListBoxAdapter::data(const QModelIndex& index, int role) const {
    // Every answer is read from the model at the time of the call. A row beyond the model's
    // current count, or any read after Detach, gives an empty value.
    if (model_ == nullptr || !index.isValid() || index.row() >= model_->GetCount()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return FromStoredText(model_->GetText(index.row()));
    }
    if (role == Qt::AccessibleTextRole) {
        // Read as "date, time, repeat mode, text", without the tab characters.
        QString spoken = FromStoredText(model_->GetText(index.row()));
        spoken.replace(QLatin1Char('\t'), QStringLiteral(", "));
        return spoken;
    }
    // UserRole carries the model's item data for the line, the only role LineDataChanged
    // announces.
    if (role == Qt::UserRole) {
        return model_->GetItemData(index.row());
    }
    return {};
}

// reshaping_ is set around the insertion so the view's own selection shifts are not written back
// to the model by ScheduleListBox::selectionChanged. linesReshaped then shows the model's
// selection again.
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

// rows_ is re-read from the model because a reset may change the count by any amount; after Detach
// it becomes 0.
void ListBoxAdapter::ContentReset() {
    reshaping_ = true;
    beginResetModel();
    rows_ = model_ != nullptr ? model_->GetCount() : 0;
    endResetModel();
    reshaping_ = false;
    emit linesReshaped();
}

// The model moved its selection itself; ScheduleListBox shows it and scrolls to it through
// ShowSelection.
void ListBoxAdapter::SelectionChanged(int index) {
    emit selectionMoved(index);
}

// The delegate gets its own copy of the columns. The closing ShowSelection puts the model's
// current selection on the view before the first paint.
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

// Both copies are updated: columns_ answers columns() for the headers, and the delegate's copy
// draws the lines. The static_cast relies on the delegate set in the constructor.
void ScheduleListBox::SetColumns(std::vector<int> columns) {
    columns_ = std::move(columns);
    static_cast<TabStopDelegate*>(itemDelegate())->SetColumns(columns_);
    viewport()->update();
}

// mirroring_ stays set for good. Afterwards no selection change is written to, or shown from, the
// gone model.
void ScheduleListBox::Detach() {
    mirroring_ = true;
    adapter_->Detach();
}

void ScheduleListBox::focusInEvent(QFocusEvent* event) {
    QListView::focusInEvent(event);
    emit focused();
}

// Only a plain Enter with a line selected in an attached model is taken. Every other key,
// including Enter with modifiers, gets QListView's own handling.
void ScheduleListBox::keyPressEvent(QKeyEvent* event) {
    // Enter on a chosen line edits it, like a double-click.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier && adapter_->attached() &&
        adapter_->model().GetCurSel() != ListBoxModel::kNone) {
        event->accept();
        emit doubleClicked();
        return;
    }
    QListView::keyPressEvent(event);
}

void ScheduleListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QListView::mouseDoubleClickEvent(event);
    // Emitted for every double-click the view receives, even one outside any line.
    emit doubleClicked();
}

// Selection changes made by the user are written to the model. The write is skipped while Mirror
// sets the view, while the adapter reshapes and after Detach. mirroring_ is held during SetCurSel
// so the model's SelectionChanged notice, coming back through ShowSelection, is not applied again.
void ScheduleListBox::selectionChanged(const QItemSelection& selected,
                                       const QItemSelection& deselected) {
    QListView::selectionChanged(selected, deselected);
    if (mirroring_ || adapter_->reshaping() || !adapter_->attached()) {
        return;
    }
    const QModelIndexList rows = selectionModel()->selectedRows();
    // Single selection leaves at most one selected row; none maps to kNone.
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

// The mirroring_ guard breaks the loop from view to model to view. Changing the selection model
// fires selectionChanged, which would otherwise write the same line straight back.
void ScheduleListBox::Mirror(int index, bool scroll) {
    if (mirroring_) {
        return;
    }
    mirroring_ = true;
    if (index == ListBoxModel::kNone) {
        // The current index is cleared too, so no focus frame stays on a line the user did not
        // choose.
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    } else {
        const QModelIndex row = adapter_->index(index);
        // ClearAndSelect makes the line both the current line and the only selected one.
        selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
        if (scroll) {
            scrollTo(row);
        }
    }
    mirroring_ = false;
    // Emitted after every mirrored change, even when the view already showed that line.
    emit selectionMoved();
}

}  // namespace marvend
