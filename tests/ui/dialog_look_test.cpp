// SPDX-License-Identifier: MIT
#include "ui/dialog_look.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace marvend {
namespace {

/// Puts the program's palette and style back after a test changed them.
class DialogLookTest : public testing::Test {
  protected:
    // Restores the style by name and the palette, both captured when the fixture was built.
    void TearDown() override {
        QApplication::setStyle(QStyleFactory::create(styleName_));
        QApplication::setPalette(palette_);
    }

    // Only Window and WindowText are set, which is enough for ApplyDialogLook to tell a light
    // desktop from a dark one.
    static QPalette Desktop(QColor window, QColor text) {
        QPalette palette;
        palette.setColor(QPalette::Window, window);
        palette.setColor(QPalette::WindowText, text);
        return palette;
    }

  private:
    // Initialised when the fixture is constructed, which is before the test body changes anything.
    QString styleName_ = QApplication::style()->name();
    QPalette palette_ = QApplication::palette();
};

TEST_F(DialogLookTest, TheGreyLookOnlyOnALightDesktopAndTheBevelsFollowControls3D) {
    struct Case {
        QColor window;
        QColor text;
        bool controls3D;
        QColor expectedWindow;
        QString style;
    };
    // A light desktop gets kDialogGrey whatever controls3D is. The dark and high-contrast desktops
    // keep their own window colour. The style is "windows" when controls3D is true and "fusion"
    // when it is false.
    const Case cases[] = {
        {QColor(246, 245, 244), Qt::black, true, kDialogGrey, QStringLiteral("windows")},
        {QColor(246, 245, 244), Qt::black, false, kDialogGrey, QStringLiteral("fusion")},
        {QColor(53, 53, 53), Qt::white, true, QColor(53, 53, 53), QStringLiteral("windows")},
        // High contrast, white on black.
        {Qt::black, Qt::white, false, Qt::black, QStringLiteral("fusion")},
    };
    for (const Case& c : cases) {
        QApplication::setPalette(Desktop(c.window, c.text));
        // Applied on top of the desktop palette set just before, once per case.
        ApplyDialogLook(*qApp, c.controls3D);
        EXPECT_EQ(QApplication::palette().color(QPalette::Active, QPalette::Window),
                  c.expectedWindow)
            << c.window.name().toStdString();
        EXPECT_EQ(QApplication::style()->name(), c.style);
    }
}

}  // namespace
}  // namespace marvend
