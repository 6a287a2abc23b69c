// SPDX-License-Identifier: MIT
#include "ui/help_window.h"

#include "ui/desktop_platform.h"

#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace marvend {
namespace {

const QString kTitle = QStringLiteral("Marvend Help");

// The desktop theme's icon where there is one, else the style's.
QToolButton* NavigationButton(QWidget* window, QLayout* row, const QString& text,
                              const QString& themeIcon, QStyle::StandardPixmap icon,
                              const QKeySequence& key) {
    auto* action =
        new QAction(QIcon::fromTheme(themeIcon, window->style()->standardIcon(icon)), text, window);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setToolTip(QStringLiteral("%1 (%2)").arg(QString(text).remove(QLatin1Char('&')),
                                                     key.toString(QKeySequence::NativeText)));
    window->addAction(action);
    auto* button = new QToolButton(window);
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    row->addWidget(button);
    return button;
}

}  // namespace

// No parent: a window belonging to the main window would be blocked by any dialog open on it.
HelpWindow::HelpWindow(QString indexFile, std::optional<SettingsPaths> placeKeys)
    : QWidget(nullptr, Qt::Window),
      indexFile_(std::move(indexFile)),
      placeKeys_(std::move(placeKeys)) {
    setWindowTitle(kTitle);
    setObjectName(QStringLiteral("HelpWindow"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(4, 2, 4, 2);
    layout->addLayout(row);

    browser_ = new QTextBrowser(this);
    browser_->setAccessibleName(kTitle);
    // Pages and anchors open here; an address outside the help goes to the desktop's handler.
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(true);
    layout->addWidget(browser_);

    back_ = NavigationButton(this, row, QStringLiteral("&Back"), QStringLiteral("go-previous"),
                             QStyle::SP_ArrowBack, QKeySequence(QKeySequence::Back));
    forward_ = NavigationButton(this, row, QStringLiteral("&Forward"), QStringLiteral("go-next"),
                                QStyle::SP_ArrowForward, QKeySequence(QKeySequence::Forward));
    home_ = NavigationButton(this, row, QStringLiteral("&Home"), QStringLiteral("go-home"),
                             QStyle::SP_DirHomeIcon, QKeySequence(Qt::ALT | Qt::Key_Home));
    row->addStretch();
    back_->setEnabled(false);
    forward_->setEnabled(false);

    connect(back_->defaultAction(), &QAction::triggered, browser_, &QTextBrowser::backward);
    connect(forward_->defaultAction(), &QAction::triggered, browser_, &QTextBrowser::forward);
    connect(home_->defaultAction(), &QAction::triggered, this, &HelpWindow::GoHome);
    connect(browser_, &QTextBrowser::backwardAvailable, back_->defaultAction(),
            &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_->defaultAction(),
            &QAction::setEnabled);
    connect(browser_, &QTextBrowser::sourceChanged, this, &HelpWindow::FollowTitle);
}

HelpWindow::~HelpWindow() {
    // The program ends with the help open: it opens here again next time.
    if (isVisible()) {
        RememberPlace();
    }
}

void HelpWindow::closeEvent(QCloseEvent* event) {
    RememberPlace();
    QWidget::closeEvent(event);
}

// Kept only for convenience: a profile that cannot be written costs the next start its place,
// nothing else, so a failure is not reported.
void HelpWindow::RememberPlace() {
    if (!placeKeys_ || !placed_) {
        return;
    }
    WindowKeys place;
    place.x = static_cast<std::int16_t>(x());
    place.y = static_cast<std::int16_t>(y());
    if (CurrentDesktopPlatform().wayland) {
        // A Wayland window does not know its place (it reads 0,0): keep the one an X11 session
        // wrote and remember only the size.
        const std::optional<WindowKeys> kept = ReadHelpWindowKeys(*placeKeys_);
        place.x = kept ? kept->x : std::int16_t{0};
        place.y = kept ? kept->y : std::int16_t{0};
    }
    place.width = static_cast<std::int16_t>(width());
    place.height = static_cast<std::int16_t>(height());
    WriteHelpWindowKeys(*placeKeys_, place);
}

// Where the window was last closed, if the top of it is still on a screen; else about 90
// characters wide and 36 lines high in the middle of the screen, never beyond its edges. After
// that the window keeps the size and place the user gave it.
void HelpWindow::PlaceFirstTime() {
    placed_ = true;
    if (const std::optional<WindowKeys> kept =
            placeKeys_ ? ReadHelpWindowKeys(*placeKeys_) : std::nullopt) {
        const QPoint titleBar(kept->x + kept->width / 2, kept->y + 8);
        if (QGuiApplication::screenAt(titleBar) != nullptr) {
            resize(kept->width, kept->height);
            move(kept->x, kept->y);
            return;
        }
    }
    const QFontMetrics metrics(browser_->font());
    QSize wanted(metrics.averageCharWidth() * 96, metrics.lineSpacing() * 36);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect room = screen->availableGeometry();
        wanted = wanted.boundedTo(room.size() * 9 / 10);
        resize(wanted);
        move(room.center() - QPoint(wanted.width() / 2, wanted.height() / 2));
    } else {
        resize(wanted);
    }
}

void HelpWindow::ShowIndex() {
    GoHome();
    if (!placed_) {
        PlaceFirstTime();
    }
    if (isMinimized()) {
        showNormal();
    } else {
        show();
    }
    raise();
    activateWindow();
    browser_->setFocus();
}

void HelpWindow::GoHome() {
    if (!QFileInfo(indexFile_).isFile()) {
        // What a help viewer says when it finds no help file; the program itself reports nothing.
        browser_->setHtml(QStringLiteral("<h1>%1</h1><p>The help pages were not found: %2</p>")
                              .arg(kTitle, indexFile_.toHtmlEscaped()));
        return;
    }
    const QUrl index = QUrl::fromLocalFile(indexFile_);
    if (browser_->source() != index) {
        browser_->setSource(index);
    } else {
        browser_->verticalScrollBar()->setValue(0);
    }
}

void HelpWindow::FollowTitle() {
    const QString page = browser_->documentTitle();
    setWindowTitle(page.isEmpty() || page == kTitle ? kTitle
                                                    : kTitle + QStringLiteral(" - ") + page);
}

}  // namespace marvend
