// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>

#include "app/command_ids.h"
#include "ui/main_window.h"

#include "ui/help_window.h"
#include "ui/qt_ui_host.h"
#include "ui_fixture.h"

namespace marvend {
namespace {

/// Takes the addresses the help hands to the desktop, so no browser is started.
class DesktopStandIn : public QObject {
    Q_OBJECT
  public:
    // URLs in the order the help handed them over.
    QList<QUrl> opened;
  public slots:
    // The slot's name must match the "Open" given to setUrlHandler, which calls it by name with
    // the URL.
    void Open(const QUrl& url) { opened << url; }
};

class HelpWindowTest : public testing_ui::MarvendUiTest {
  protected:
    // The pages and helpIndex_ are in place before the base SetUp runs; the restart test calls
    // SetUp again and rewrites the same pages.
    void SetUp() override {
        WritePage("index.html",
                  "<html><head><title>Marvend Help</title></head><body><h1>Contents</h1>"
                  "<p><a href=\"items.html\">Adding items</a></p>"
                  "<p><a href=\"https://example.org/marvend\">Project site</a></p></body></html>");
        WritePage("items.html",
                  "<html><head><title>Adding items</title></head><body><h1>Adding</h1>"
                  "<p><a href=\"index.html\">Contents</a></p></body></html>");
        helpIndex_ = home_.filePath(QStringLiteral("index.html"));
        MarvendUiTest::SetUp();
        // Only https is redirected, and TearDown removes the handler so it never outlives
        // desktop_.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &desktop_, "Open");
    }
    void TearDown() override {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        MarvendUiTest::TearDown();
    }

    void WritePage(const char* name, const char* html) {
        QFile file(home_.filePath(QString::fromLatin1(name)));
        // A failed ASSERT leaves only this helper, but the test is still marked failed.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(html);
    }

    HelpWindow* Help() { return app_->host().helpWindow(); }
    // Compares only the file name of the shown source, not its directory.
    std::string Page() { return Help()->browser()->source().fileName().toStdString(); }

    /// Clicks the link whose text is `text` where it shows in the browser.
    void ClickLink(const QString& text) {
        QTextBrowser* browser = Help()->browser();
        // Finds the first occurrence of the text, or a null cursor if it does not appear.
        const QTextCursor found = browser->document()->find(text);
        ASSERT_FALSE(found.isNull()) << text.toStdString();
        QTextCursor inside(browser->document());
        // One character into the match, so the click lands inside the anchor rather than on its
        // edge.
        inside.setPosition(found.selectionStart() + 1);
        // cursorRect is in viewport coordinates, which is why the click goes to the viewport.
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, {},
                          browser->cursorRect(inside).center());
    }

    DesktopStandIn desktop_;
};

TEST_F(HelpWindowTest, F1OpensThePagesWithLinksBackForwardAndHome) {
    Start();
    QTest::keyClick(&window(), Qt::Key_F1);
    ASSERT_NE(Help(), nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowActive(Help()));
    EXPECT_TRUE(Help()->browser()->hasFocus());
    EXPECT_EQ(Help()->windowTitle(), QStringLiteral("Marvend Help"));
    EXPECT_EQ(Page(), "index.html");
    // No history yet on the first page.
    EXPECT_FALSE(Help()->backButton()->isEnabled());

    ClickLink(QStringLiteral("Adding items"));
    EXPECT_EQ(Page(), "items.html");
    // The index's own title is "Marvend Help" and shows alone; other pages show as "Marvend Help -
    // <title>".
    EXPECT_EQ(Help()->windowTitle(), QStringLiteral("Marvend Help - Adding items"));
    EXPECT_TRUE(Help()->backButton()->isEnabled());

    // Alt+Left goes back and Alt+Right goes forward.
    QTest::keyClick(Help()->browser(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(Page(), "index.html");
    EXPECT_TRUE(Help()->forwardButton()->isEnabled());
    QTest::keyClick(Help()->browser(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(Page(), "items.html");
    QTest::mouseClick(Help()->backButton(), Qt::LeftButton);
    EXPECT_EQ(Page(), "index.html");
    QTest::mouseClick(Help()->forwardButton(), Qt::LeftButton);
    EXPECT_EQ(Page(), "items.html");
    QTest::mouseClick(Help()->homeButton(), Qt::LeftButton);
    EXPECT_EQ(Page(), "index.html");

    // An outside address goes to the desktop; the help stays where it was.
    ClickLink(QStringLiteral("Project site"));
    // Exactly one URL reached the desktop handler.
    EXPECT_EQ(desktop_.opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/marvend"))});
    EXPECT_EQ(Page(), "index.html");
}

TEST_F(HelpWindowTest, EveryF1ReusesTheOneWindowWhereTheUserLeftIt) {
    Start();
    QTest::keyClick(&window(), Qt::Key_F1);
    HelpWindow* first = Help();
    ASSERT_NE(first, nullptr);
    ClickLink(QStringLiteral("Adding items"));
    // The geometry set just before closing must survive the close.
    first->setGeometry(40, 50, 500, 400);
    first->close();
    EXPECT_FALSE(first->isVisible());

    // The Help menu's Contents does what F1 does.
    window().action(CommandId::HelpContents)->trigger();
    EXPECT_EQ(Help(), first);
    EXPECT_TRUE(QTest::qWaitForWindowActive(first));
    // Reopening keeps the window's place and size.
    EXPECT_EQ(first->geometry(), QRect(40, 50, 500, 400));
    // It shows the index again even though it was left on items.html, yet Back still reaches
    // items.html, so the history survives the reopening.
    EXPECT_EQ(Page(), "index.html");
    QTest::keyClick(first->browser(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(Page(), "items.html");
}

TEST_F(HelpWindowTest, ItOpensWhereItWasClosedAtTheNextStart) {
    Start();
    QTest::keyClick(&window(), Qt::Key_F1);
    ASSERT_NE(Help(), nullptr);
    Help()->move(40, 50);
    Help()->resize(500, 400);
    Help()->close();

    // The next start, on the same settings.
    app_->state().privateModified = false;
    // Destroying the app ends the first run; the new run uses the same home and so the same
    // settings.
    app_.reset();
    SetUp();
    Start();
    QTest::keyClick(&window(), Qt::Key_F1);
    ASSERT_NE(Help(), nullptr);
    EXPECT_EQ(Help()->pos(), QPoint(40, 50));
    EXPECT_EQ(Help()->size(), QSize(500, 400));

    // A place no screen shows any more (a monitor gone) is not used.
    Help()->move(-3000, 50);
    Help()->close();
    app_.reset();
    SetUp();
    Start();
    QTest::keyClick(&window(), Qt::Key_F1);
    ASSERT_NE(Help(), nullptr);
    // A stored place that no screen shows is replaced by one inside the primary screen's available
    // area.
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(Help()->geometry()));
}

// Each shipped page shows with its style sheet (the help window reads a <link> only with its
// type), and its links between pages lead to pages that exist.
TEST(ShippedHelpPages, ShowStyledAndLinkOnlyToPagesThatExist) {
    // The help folder sits beside the built program named by MARVEND_PATH.
    const QDir pages(
        QFileInfo(QStringLiteral(MARVEND_PATH)).dir().filePath(QStringLiteral("help")));
    const QStringList files = pages.entryList({QStringLiteral("*.html")});
    ASSERT_TRUE(files.contains(QStringLiteral("index.html"))) << pages.path().toStdString();
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        // Each page is opened as if it were the index.
        HelpWindow help(pages.filePath(file));
        help.ShowIndex();
        QTextDocument* document = help.browser()->document();
        int headings = 0;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            if (block.blockFormat().headingLevel() == 1) {
                ++headings;
                // The colour of the first fragment of the heading can only come from the style
                // sheet.
                EXPECT_EQ(block.begin().fragment().charFormat().foreground().color(),
                          QColor(QStringLiteral("#003")));
            }
            for (auto piece = block.begin(); !piece.atEnd(); ++piece) {
                const QUrl link(piece.fragment().charFormat().anchorHref());
                // Skips absolute links such as https ones and fragment-only links such as "#top",
                // whose path is empty.
                if (!link.isEmpty() && link.isRelative() && !link.path().isEmpty()) {
                    EXPECT_TRUE(pages.exists(link.path())) << link.toString().toStdString();
                }
            }
        }
        // Each page has exactly one level-1 heading.
        EXPECT_EQ(headings, 1);
    }
}

class MissingHelpTest : public testing_ui::MarvendUiTest {
  protected:
    void SetUp() override {
        // The folder does not exist, so no page can be found there.
        helpIndex_ = home_.filePath(QStringLiteral("nowhere/index.html"));
        MarvendUiTest::SetUp();
    }
};

TEST_F(MissingHelpTest, TheWindowSaysWhereThePagesWereLookedFor) {
    Start();
    QTest::keyClick(&window(), Qt::Key_F1);
    HelpWindow* help = app_->host().helpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    // The message names the full path that was tried.
    EXPECT_THAT(help->browser()->toPlainText().toStdString(),
                testing::HasSubstr("The help pages were not found: " + helpIndex_.toStdString()));
}

}  // namespace
}  // namespace marvend

#include "help_window_test.moc"
