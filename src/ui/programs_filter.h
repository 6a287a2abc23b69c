// SPDX-License-Identifier: MIT
#pragma once

#include <QSortFilterProxyModel>
#include <QString>

class QFileDialog;

namespace marvend {

/// The file dialog filter that shows programs: directories and the files with the execute
/// permission, whatever their names.
inline const QString kProgramsFilter = QStringLiteral("Programs (*)");

/// Puts kProgramsFilter first among `dialog`'s name filters and selects it. While it is the
/// selected filter, the dialog lists only directories and executable files.
void OfferPrograms(QFileDialog& dialog);

/// The dialog's view of its files while kProgramsFilter is chosen.
class ProgramsOnlyModel final : public QSortFilterProxyModel {
    Q_OBJECT
  public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void SetProgramsOnly(bool on);

  protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;

  private:
    bool programsOnly_ = true;
};

}  // namespace marvend
