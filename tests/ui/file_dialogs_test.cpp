// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QTest>
#include <fstream>
#include <iterator>

#include "app/command_ids.h"
#include "modal_driver.h"
#include "ui/event_dialog.h"
#include "ui/message_window.h"
#include "ui/qt_ui_host.h"
#include "ui/schedule_area.h"
#include "ui/schedule_list_box.h"
#include "ui_fixture.h"

namespace marvend {
namespace {

using testing_ui::MarvendUiTest;
using testing_ui::WhenModalOf;

/// Answers the next file dialog with `path`, after recording its title and filters.
void ChooseFile(const QString& path, QString* title, QStringList* filters) {
    // The handler is registered before the dialog exists, so each caller calls ChooseFile just
    // before the command or button that opens the file dialog.
    WhenModalOf<QFileDialog>([path, title, filters](QFileDialog* dialog) {
        *title = dialog->windowTitle();
        *filters = dialog->nameFilters();
        dialog->selectFile(path);
        // accept comes after selectFile, so the dialog closes with `path` as its selection.
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

// Each "description|pattern|" pair becomes "description (patterns)":
// "Executables|*.exe;*.com;*.pif;*.bat" gives "Executables (*.exe *.com *.pif *.bat)", with
// semicolons turned into spaces, and the closing "||" adds no entry.
TEST(QtNameFiltersTest, TurnsBarSeparatedPairsIntoQtFilters) {
    // A description's own parenthesised part is replaced by the pattern, so "(*.MVD)" becomes
    // "(*.mvd)", and "*.*" becomes "*".
    EXPECT_EQ(QtNameFilters("Marvend Files (*.MVD)|*.mvd|All Files (*.*)|*.*||"),
              (QStringList{"Marvend Files (*.mvd)", "All Files (*)"}));
    EXPECT_EQ(QtNameFilters("Executables|*.exe;*.com;*.pif;*.bat|All Files (*.*)|*.*||"),
              (QStringList{"Executables (*.exe *.com *.pif *.bat)", "All Files (*)"}));
    // Empty input yields no filters at all.
    EXPECT_TRUE(QtNameFilters("").isEmpty());
}

// An item is added first so that Save As has something to write and Open has something to read
// back.
TEST_F(MarvendUiTest, SaveAsAndOpenGoThroughTheirTitledFileDialogs) {
    Start();
    WhenModalOf<EventDialog>([](EventDialog* dialog) {
        dialog->controls().edit(kTextEdit)->setText(QStringLiteral("xclock"));
        dialog->controls().button(kOkButton)->click();
    });
    // AddItem opens the EventDialog, which the handler above fills in and confirms.
    window().RunCommand(CommandId::AddItem);
    ASSERT_EQ(state().privateList.size(), 1u);

    const QString path = QString::fromStdString(HomeFile("mine.mvd"));
    QString title;
    QStringList filters;
    ChooseFile(path, &title, &filters);
    window().RunCommand(CommandId::SaveAs);
    EXPECT_EQ(title, QStringLiteral("Save File As"));
    EXPECT_EQ(filters, (QStringList{"Marvend Files (*.mvd)", "All Files (*)"}));
    EXPECT_EQ(state().privateFile, path.toStdString());
    // A successful Save As clears the modified flag along with recording the new path.
    EXPECT_FALSE(state().privateModified);

    // Close empties the private list box, so a row count of 1 after Open can only come from
    // reading the saved file.
    window().RunCommand(CommandId::Close);
    EXPECT_EQ(window().area()->privateListBox()->model()->rowCount(), 0);
    ChooseFile(path, &title, &filters);
    window().RunCommand(CommandId::Open);
    EXPECT_EQ(title, QStringLiteral("Open File"));
    EXPECT_EQ(window().area()->privateListBox()->model()->rowCount(), 1);
}

TEST_F(MarvendUiTest, BrowseQuotesAPathWithASpaceAndTestShowsAMessageWindow) {
    Start();
    const QString program = QString::fromStdString(HomeFile("my tool"));
    // The program's name has a space in it, so Browse has to quote it.
    std::ofstream(program.toStdString()) << "#!/bin/sh\n";
    QString browseTitle;
    QStringList browseFilters;
    int messageWindows = 0;
    WhenModalOf<EventDialog>([&](EventDialog* dialog) {
        const EventDialogControls& c = dialog->controls();
        c.edit(kTextEdit)->setText(QStringLiteral("notepad.exe readme.txt"));
        // Registered inside the EventDialog handler, because the file dialog opens only when
        // Browse is clicked while the event dialog is modal.
        ChooseFile(program, &browseTitle, &browseFilters);
        c.button(kBrowseButton)->click();
        // The whole edit, including the earlier "notepad.exe readme.txt", is replaced by the
        // quoted path.
        EXPECT_EQ(c.edit(kTextEdit)->text(), QLatin1Char('"') + program + QLatin1Char('"'));

        c.radio(kMessageRadio)->click();
        c.edit(kTextEdit)->setText(QStringLiteral("Stretch & breathe"));
        // The date is deliberately unreadable; Test is still expected to show the message.
        c.edit(kDateEdit)->setText(QStringLiteral("not a date"));
        c.button(kTestButton)->click();
        // Every visible MessageWindow is counted and closed, so exactly one must have opened and
        // none stays behind.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* message = qobject_cast<MessageWindow*>(top);
                message && message->isVisible()) {
                ++messageWindows;
                EXPECT_EQ(message->message(), QStringLiteral("Stretch & breathe"));
                message->close();
            }
        }
        // Rejecting the event dialog keeps the list unchanged.
        dialog->reject();
    });
    window().RunCommand(CommandId::AddItem);
    EXPECT_EQ(browseTitle, QStringLiteral("Browse"));
    EXPECT_EQ(browseFilters, (QStringList{"Programs (*)", "Executables (*.exe *.com *.pif *.bat)",
                                          "All Files (*)"}));
    EXPECT_EQ(messageWindows, 1);
    // Neither Browse nor Test of a message item handed anything to the fixture's launcher.
    EXPECT_TRUE(launcher_.launches.empty());
}

/// The names the file dialog lists in its folder, once it has read at least `atLeast` of them.
QStringList ListedNames(QFileDialog* dialog, int atLeast) {
    // QFileSystemModel fills in a folder's entries asynchronously, so the names are read through
    // the dialog's proxy, which applies the selected filter.
    auto* view = qobject_cast<QSortFilterProxyModel*>(dialog->proxyModel());
    auto* files = qobject_cast<QFileSystemModel*>(view->sourceModel());
    QStringList names;
    // Polls up to 100 times at 20 ms, about two seconds, and stops once `atLeast` names are
    // listed.
    for (int attempt = 0; attempt < 100 && names.size() < atLeast; ++attempt) {
        QTest::qWait(20);
        // The folder index is mapped again on every pass because rows appear while the model
        // loads.
        const QModelIndex folder = view->mapFromSource(files->index(dialog->directory().path()));
        names.clear();
        for (int row = 0; row < view->rowCount(folder); ++row) {
            names << view->index(row, 0, folder).data().toString();
        }
    }
    // Sorted so the result does not depend on the model's order.
    names.sort();
    return names;
}

TEST_F(MarvendUiTest, BrowseStartsOnProgramsAndOffersTheOtherFilters) {
    Start();
    const QString folder = home_.filePath(QStringLiteral("bin"));
    QDir().mkpath(folder);
    std::ofstream((folder + QStringLiteral("/tool")).toStdString()) << "#!/bin/sh\n";
    // Only tool gets the owner-execute bit; notes.txt stays plain, so the two filters must list
    // different names.
    QFile::setPermissions(folder + QStringLiteral("/tool"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    std::ofstream((folder + QStringLiteral("/notes.txt")).toStdString()) << "x";
    QStringList programs, everything;
    WhenModalOf<EventDialog>([&](EventDialog* dialog) {
        WhenModalOf<QFileDialog>([&](QFileDialog* browse) {
            // Browse opens on the Programs filter, not on the first or last entry.
            EXPECT_EQ(browse->selectedNameFilter(), QStringLiteral("Programs (*)"));
            browse->setDirectory(folder);
            programs = ListedNames(browse, 1);
            // selectNameFilter changes the selection; the signal is emitted by hand so whatever
            // listens to it reacts as it would to a user's choice.
            browse->selectNameFilter(QStringLiteral("All Files (*)"));
            emit browse->filterSelected(QStringLiteral("All Files (*)"));
            // Waits for two names, since All Files must also show notes.txt.
            everything = ListedNames(browse, 2);
            browse->reject();
        });
        dialog->controls().button(kBrowseButton)->click();
        dialog->reject();
    });
    window().RunCommand(CommandId::AddItem);
    // Programs is "*" by pattern yet lists only the executable file.
    EXPECT_EQ(programs, QStringList({"tool"}));
    EXPECT_EQ(everything, QStringList({"notes.txt", "tool"}));
}

TEST_F(MarvendUiTest, IconFontComesFromTheFontDialogWithoutEffectsAndIsStored) {
    Start();
    // Starts true so the check fails unless the handler actually ran and saw no visible group box.
    bool effectsShown = true;
    QFont chosen;
    WhenModalOf<QFontDialog>([&effectsShown, &chosen](QFontDialog* dialog) {
        effectsShown = false;
        // Any group box that is visible counts as an effects section being shown.
        for (const QGroupBox* box : dialog->findChildren<QGroupBox*>()) {
            effectsShown |= box->isVisible();
        }
        QFont font = dialog->currentFont();
        // A pixel size of 24 is expected to be stored as height -24.
        font.setPixelSize(24);
        font.setBold(true);
        dialog->setCurrentFont(font);
        // Read back from the dialog rather than taken from `font`.
        chosen = dialog->currentFont();
        dialog->accept();
    });
    window().RunCommand(CommandId::IconFont);
    EXPECT_FALSE(effectsShown);
    // The dialog offers the styles the face has; what it settled on is what is stored.
    const bool bold = chosen.weight() == QFont::Bold;
    EXPECT_EQ(state().iconLogFont.height, -24);
    EXPECT_EQ(state().iconLogFont.faceName, chosen.family().toStdString());
    std::ifstream ini(HomeFile("MARVEND.INI"));
    // Reads the whole INI file; if it is missing, the string is empty, both finds fail, and the
    // text is printed.
    const std::string written((std::istreambuf_iterator<char>(ini)), {});
    EXPECT_NE(written.find("Height=-24"), std::string::npos) << written;
    // Which Bold value is expected depends on whether the face offered a bold style.
    EXPECT_NE(written.find(bold ? "Bold=YES" : "Bold=NO"), std::string::npos) << written;
}

}  // namespace
}  // namespace marvend
