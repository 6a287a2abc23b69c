// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "modal_driver.h"
#include "ui/about_dialog.h"
#include "ui/clock_icon.h"
#include "ui/dialog_units.h"
#include "ui/message_window.h"
#include "ui/password_dialogs.h"
#include "ui/window_modal.h"

namespace marvend {
namespace {

using testing_ui::WhenModal;

TEST(DialogUnitsTest, ConvertsWithQuarterWidthAndEighthHeight) {
    // X(4) matching baseX and Y(8) matching baseY means a horizontal unit is a quarter of baseX
    // and a vertical unit an eighth of baseY.
    const DialogUnits units(DialogFont());
    EXPECT_EQ(units.X(4), units.baseX());
    EXPECT_EQ(units.Y(8), units.baseY());
    // Rect and Size scale width and height the same way, and the origin at 0,0 leaves the size
    // unchanged.
    EXPECT_EQ(units.Rect(0, 0, 160, 60).size(), units.Size(160, 60));
    QFont larger = DialogFont();
    larger.setPointSize(16);
    // The units follow the font: the same 100 horizontal units come to more pixels with a 16-point
    // font than with DialogFont.
    EXPECT_GT(DialogUnits(larger).X(100), units.X(100));
}

TEST(MessageWindowTest, ShowsTextAsIsAndDeletesItselfOnEachWayOfClosing) {
    QWidget owner;
    owner.show();
    // Three ways of closing are tried: Return, Escape, and 0, which stands for clicking the push
    // button. The int{} casts give the braced list one element type.
    for (const int key : {int{Qt::Key_Return}, int{Qt::Key_Escape}, 0}) {
        QPointer<MessageWindow> window = MessageWindow::Open(QStringLiteral("Tom & Jerry"), &owner);
        ASSERT_FALSE(window.isNull());
        EXPECT_FALSE(window->isModal());
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Marvend Message"));
        // The ampersand must come through verbatim, as plain text rather than markup.
        EXPECT_EQ(window->textControl()->text(), QStringLiteral("Tom & Jerry"));
        EXPECT_EQ(window->textControl()->textFormat(), Qt::PlainText);
        EXPECT_TRUE(window->textControl()->alignment() & Qt::AlignHCenter);
        EXPECT_TRUE(window->textControl()->wordWrap());
        if (key == 0) {
            window->findChild<QPushButton*>()->click();
        } else {
            QTest::keyClick(window.data(), static_cast<Qt::Key>(key));
        }
        // Deferred deletions are flushed so that the QPointer is null if the window deleted
        // itself. The key value in the message tells which way of closing failed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull()) << "key " << key;
    }
}

TEST(MessageWindowTest, ManyOpenAtOnceAtOnePlaceAndLongTextStaysInsideTheWindow) {
    QWidget owner;
    owner.show();
    // An empty text and a 2000-character text both open, and neither blocks the other.
    QPointer<MessageWindow> first = MessageWindow::Open(QString(), &owner);
    QPointer<MessageWindow> second = MessageWindow::Open(QString(2000, QLatin1Char('x')), &owner);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    // Windows opened one after another are expected to share one position rather than be offset.
    EXPECT_EQ(first->pos(), second->pos());
    const QRect textRect = second->textControl()->geometry();
    const QRect okRect = second->findChild<QPushButton*>()->geometry();
    EXPECT_LT(textRect.bottom(), okRect.top());
    EXPECT_EQ(textRect.left(), 5);
    EXPECT_EQ(textRect.top(), 5);
    // The right margin is width minus right() minus 1, because QRect::right() is left + width - 1.
    // For example, a width of 300 and a right() of 294 give a margin of 5.
    EXPECT_EQ(second->width() - textRect.right() - 1, 5);
    // Deleting through a QPointer deletes the object it tracks.
    delete first;
    delete second;
}

TEST(MessageWindowTest, AMessageMadeUpLateSaysSoUnderItsText) {
    QWidget owner;
    owner.show();
    QPointer<MessageWindow> onTime = MessageWindow::Open(QStringLiteral("Lunch"), &owner);
    // Without a third argument, no note label is made.
    EXPECT_EQ(onTime->noteControl(), nullptr);
    QPointer<MessageWindow> late = MessageWindow::Open(QString(2000, QLatin1Char('x')), &owner,
                                                       QStringLiteral("Due at 13:00, shown late."));
    ASSERT_NE(late->noteControl(), nullptr);
    EXPECT_EQ(late->noteControl()->text(), QStringLiteral("Due at 13:00, shown late."));
    // Under the text, above the button, whatever the text's length.
    const QRect text = late->textControl()->geometry();
    const QRect note = late->noteControl()->geometry();
    EXPECT_LT(text.bottom(), note.top());
    EXPECT_LT(note.bottom(), late->findChild<QPushButton*>()->geometry().top());
    // The note must be at least one line of its own font tall.
    EXPECT_GE(note.height(), late->noteControl()->fontMetrics().height());
    delete onTime;
    delete late;
}

TEST(AboutDialogTest, ShowsNameVersionAndIcon) {
    AboutDialog about(nullptr);
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Marvend"));
    QStringList texts;
    for (const QLabel* label : about.findChildren<QLabel*>()) {
        texts << label->text();
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("Marvend")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Version 2.2")));
    // The step is queued before exec() so that it runs inside exec's event loop, once the dialog
    // is the active modal widget. Return there is expected to accept the dialog.
    WhenModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Return); });
    EXPECT_EQ(about.exec(), QDialog::Accepted);
}

TEST(ClockIconTest, BlueFrameWhiteFaceTransparentEdge) {
    // The pixmap is expected to be 32 by 32, with a transparent corner, a blue frame pixel on the
    // left edge and a white face inside.
    const QImage image = ClockIconPixmap().toImage();
    ASSERT_EQ(image.size(), QSize(32, 32));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(QColor(image.pixel(2, 16)), QColor(0, 0, 255));
    EXPECT_EQ(QColor(image.pixel(5, 5)), QColor(Qt::white));
}

TEST(ClockIconTest, IconClockHasRedBorderGreyFaceAndBlackText) {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QFont font;
    font.setPixelSize(11);
    // The clock is painted onto a fully transparent image, so every coloured pixel comes from
    // PaintIconClock.
    PaintIconClock(painter, image.rect(), font, QStringLiteral("8:88"));
    painter.end();
    EXPECT_EQ(QColor(image.pixel(0, 0)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(image.pixel(1, 31)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(image.pixel(2, 2)), QColor(192, 192, 192));
    int darkPixels = 0;
    for (int y = 2; y < 30; ++y) {
        for (int x = 2; x < 30; ++x) {
            // A pixel whose grey level is below 64 counts as dark text, and more than five such
            // pixels inside the face show the time was drawn.
            darkPixels += qGray(image.pixel(x, y)) < 64 ? 1 : 0;
        }
    }
    EXPECT_GT(darkPixels, 5);
}

TEST(ClockIconTest, ATimeTooLargeForTheClockShrinksInsideTheBorder) {
    // At each size, every pixel of the 2-pixel ring must stay red, so the text never paints over
    // the border. The dark columns must stay strictly between 2 and 29, so neither end of the time
    // is clipped. ASSERT_EQ stops the test at the first bad border pixel.
    for (const int points : {8, 14, 24}) {
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        QFont font(QStringLiteral("Sans Serif"), points);
        font.setBold(true);
        PaintIconClock(painter, image.rect(), font, QStringLiteral("12:55"));
        painter.end();
        int darkPixels = 0;
        int darkLeft = 32, darkRight = -1;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const bool border = x < 2 || y < 2 || x > 29 || y > 29;
                if (border) {
                    ASSERT_EQ(QColor(image.pixel(x, y)), QColor(255, 0, 0))
                        << points << " pt at " << x << "," << y;
                } else if (qGray(image.pixel(x, y)) < 64) {
                    ++darkPixels;
                    darkLeft = std::min(darkLeft, x);
                    darkRight = std::max(darkRight, x);
                }
            }
        }
        EXPECT_GT(darkPixels, 10) << points;
        // Neither end of the time is cut off at the face's edges.
        EXPECT_GT(darkLeft, 2) << points;
        EXPECT_LT(darkRight, 29) << points;
    }
}

TEST(MessageBoxTest, IsWideEnoughForItsCaption) {
    for (const char* caption : {"File error", "Group File Password"}) {
        QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(caption), QStringLiteral("x"),
                        QMessageBox::Ok);
        int width = 0;
        // The step reads the width while the box is shown and then accepts it, which ends
        // RunMessageBox.
        testing_ui::WhenModalOf<QMessageBox>([&width](QMessageBox* shown) {
            width = shown->width();
            shown->accept();
        });
        RunMessageBox(box);
        QFont bold = QApplication::font();
        bold.setBold(true);
        // The box must be wider than the bold caption's advance plus three line heights. For
        // example, a 100-pixel caption with 15-pixel lines needs a width above 145.
        EXPECT_GT(width, QFontMetrics(bold).horizontalAdvance(QString::fromLatin1(caption)) +
                             3 * QFontMetrics(bold).height())
            << caption;
    }
}

/// Accepts the second attempt and records what each attempt handed over.
struct RecordingSetCheck final : PasswordSetCheck {
    std::vector<std::pair<std::string, std::string>> seen;
    bool Accept(std::string_view password, std::string_view reentered) override {
        seen.emplace_back(password, reentered);
        // After the first call, seen holds one entry and the answer is false; from the second call
        // on, the answer is true.
        return seen.size() >= 2;
    }
};

struct RecordingCheck final : PasswordCheck {
    std::vector<std::string> seen;
    bool Accept(std::string_view password) override {
        seen.emplace_back(password);
        // Only the exact, case-sensitive "Secret" is accepted.
        return password == "Secret";
    }
};

TEST(PasswordSetDialogTest, MaskedFieldsGoToTheCheckAsTypedAndOnlyItsYesEndsTheDialog) {
    RecordingSetCheck check;
    PasswordSetDialog dialog(check, nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Group File Password"));
    EXPECT_EQ(dialog.passwordEdit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.reenterEdit()->echoMode(), QLineEdit::Password);
    WhenModal([&dialog](QWidget*) {
        dialog.passwordEdit()->setText(QStringLiteral("abc"));
        dialog.reenterEdit()->setText(QStringLiteral("ABC"));
        // The first Return sends the fields with their case as typed, "abc" and "ABC". The check
        // refuses them, so the dialog must still be open with its text unchanged.
        QTest::keyClick(dialog.reenterEdit(), Qt::Key_Return);
        // Refused: still open with both fields as typed; the second try is accepted.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.reenterEdit()->text(), QStringLiteral("ABC"));
        dialog.reenterEdit()->setText(QStringLiteral("abc"));
        QTest::keyClick(dialog.reenterEdit(), Qt::Key_Return);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    ASSERT_EQ(check.seen.size(), 2u);
    // Only the first attempt is compared, to show that the check receives both fields unchanged.
    EXPECT_EQ(check.seen[0], std::make_pair(std::string("abc"), std::string("ABC")));
}

TEST(PasswordDialogTest, WrongPasswordKeepsTheDialogOpenUntilRight) {
    RecordingCheck check;
    PasswordDialog dialog(check, nullptr);
    EXPECT_EQ(dialog.passwordEdit()->echoMode(), QLineEdit::Password);
    WhenModal([&dialog](QWidget*) {
        dialog.passwordEdit()->setText(QStringLiteral("secret"));
        // "secret" differs from "Secret" only in case, so the first Return is refused and the
        // dialog stays open for the second.
        QTest::keyClick(dialog.passwordEdit(), Qt::Key_Return);
        dialog.passwordEdit()->setText(QStringLiteral("Secret"));
        QTest::keyClick(dialog.passwordEdit(), Qt::Key_Return);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    // Both attempts reach the check, in the order they were made.
    EXPECT_EQ(check.seen, (std::vector<std::string>{"secret", "Secret"}));
}

TEST(PasswordDialogTest, EscapeCancels) {
    RecordingCheck check;
    PasswordDialog dialog(check, nullptr);
    WhenModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    // Escape rejects the dialog without any call to the check.
    EXPECT_TRUE(check.seen.empty());
}

}  // namespace
}  // namespace marvend
