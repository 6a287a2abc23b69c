// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

class QCheckBox;
class QPushButton;

namespace marvend {

/// The bar along the top of the main window: Add, Edit, Delete and the "Display Group Schedule"
/// check box, placed by their template in dialog units. The buttons only send their commands; the
/// main window sets their enabled and checked states from the core's rules.
class ButtonBar final : public QWidget {
    Q_OBJECT
  public:
    explicit ButtonBar(QWidget* parent = nullptr);

    QPushButton* addButton() const { return add_; }
    QPushButton* editButton() const { return edit_; }
    QPushButton* deleteButton() const { return delete_; }
    QCheckBox* groupCheckBox() const { return group_; }

  private:
    QPushButton* add_;
    QPushButton* edit_;
    QPushButton* delete_;
    QCheckBox* group_;
};

}  // namespace marvend
