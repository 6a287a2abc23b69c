// SPDX-License-Identifier: MIT
#include "ui/programs_filter.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>

namespace marvend {

// The proxy is a child of the dialog, which deletes it. programsOnly_ starts true to match the
// filter selected here. The lambda turns filtering off when any other filter is picked and on
// again when kProgramsFilter returns.
void OfferPrograms(QFileDialog& dialog) {
    auto* programs = new ProgramsOnlyModel(&dialog);
    dialog.setProxyModel(programs);
    QStringList filters = dialog.nameFilters();
    filters.prepend(kProgramsFilter);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(kProgramsFilter);
    QObject::connect(&dialog, &QFileDialog::filterSelected, programs,
                     [programs](const QString& filter) {
                         programs->SetProgramsOnly(filter == kProgramsFilter);
                     });
}

// invalidateFilter runs filterAcceptsRow again for every row, so it is called only on a real
// change.
void ProgramsOnlyModel::SetProgramsOnly(bool on) {
    if (on != programsOnly_) {
        programsOnly_ = on;
        invalidateFilter();
    }
}

bool ProgramsOnlyModel::filterAcceptsRow(int row, const QModelIndex& parent) const {
    if (!programsOnly_) {
        return true;
    }
    // With any source other than a file system model, nothing is hidden.
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (files == nullptr) {
        return true;
    }
    const QFileInfo info = files->fileInfo(files->index(row, 0, parent));
    // Directories always pass so the user can still move through the tree while only programs are
    // listed.
    return info.isDir() || info.isExecutable();
}

}  // namespace marvend
