// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <vector>

#include "model/list_box_model.h"

namespace marvend {

/// Shows a ListBoxModel's lines to Qt's views. It mirrors the model's change notices and reads
/// the lines from the model itself, so the widget never holds a copy the flows could miss.
class ListBoxAdapter final : public QAbstractListModel, public ListBoxListener {
    Q_OBJECT
  public:
    explicit ListBoxAdapter(ListBoxModel& model, QObject* parent = nullptr);
    ~ListBoxAdapter() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    ListBoxModel& model() const { return *model_; }
    /// The model is about to go (or is gone): forget it without touching it again.
    void Detach();
    bool attached() const { return model_ != nullptr; }
    /// Lines are being inserted, removed or reset. What a view does to its selection meanwhile
    /// (Qt moves it to a neighbouring row) is no choice of the user's.
    bool reshaping() const { return reshaping_; }

    // ListBoxListener
    void LineInserted(int index) override;
    void LineRemoved(int index) override;
    void LineDataChanged(int index) override;
    void ContentReset() override;
    void SelectionChanged(int index) override;

  signals:
    void selectionMoved(int index);
    /// Lines were inserted, removed or reset; the views show the model's selection again.
    void linesReshaped();

  private:
    ListBoxModel* model_;
    int rows_ = 0;
    bool reshaping_ = false;
};

/// A schedule list box: single selection, lines sorted by the model, tabs expanded at the column
/// places `columns` (pixels from the text origin). Tells when it gets the focus and when it
/// is double-clicked; the main window forwards both to the core.
///
/// The model's selection is the only one: clicks and keys write it, and the view shows it back.
/// With nothing selected the view has no current line either, so no focus frame marks a line the
/// user did not choose.
class ScheduleListBox final : public QListView {
    Q_OBJECT
  public:
    ScheduleListBox(ListBoxModel& model, std::vector<int> columns, QWidget* parent = nullptr);

    /// Pixels between a line's left edge and its text.
    static constexpr int kTextIndent = 2;

    ListBoxModel& listBoxModel() const { return adapter_->model(); }
    /// Where the lines' text begins, in this widget's coordinates: the first column's place.
    int TextOriginX() const { return frameWidth() + kTextIndent; }
    /// See ListBoxAdapter::Detach.
    void Detach();
    /// Where the columns after the first start, in pixels from TextOriginX.
    const std::vector<int>& columns() const { return columns_; }
    /// New column places (pixels from TextOriginX).
    void SetColumns(std::vector<int> columns);

  signals:
    void focused();
    /// A double-click, or Enter on the selected line: the line is to be edited.
    void doubleClicked();
    /// The selected line changed, by the user or by the model.
    void selectionMoved();

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;

  private:
    void ShowSelection(int index);
    void ShowModelSelection();
    /// Makes the view's selection and current line those of the model's line `index`.
    void Mirror(int index, bool scroll);

    ListBoxAdapter* adapter_;
    std::vector<int> columns_;
    bool mirroring_ = false;
};

}  // namespace marvend
