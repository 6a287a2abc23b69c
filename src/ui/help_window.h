// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QWidget>
#include <optional>

#include "app/settings.h"

class QAction;
class QTextBrowser;
class QToolButton;

namespace marvend {

/// The program's own help viewer, so that help shows on a machine without a web browser: the
/// shipped HTML pages in a text browser with links between them, Back, Forward (also Alt+Left and
/// Alt+Right) and Home. A link to an outside address (http, https, mailto) goes to the desktop.
/// One window serves every request: closing it only hides it, so it comes back where it was and
/// as large as it was; with `placeKeys` given, also at the next start. It is a top-level window
/// of its own, so a dialog open on the main window does not block it.
class HelpWindow final : public QWidget {
    Q_OBJECT
  public:
    /// `indexFile` is the help's index page; it need not exist (the window then says so).
    /// `placeKeys` names the profile that keeps the window's place between runs; none: not kept.
    explicit HelpWindow(QString indexFile, std::optional<SettingsPaths> placeKeys = std::nullopt);
    ~HelpWindow() override;

    /// Shows the index page, raised and active. The page shown before stays one step back.
    void ShowIndex();

    QTextBrowser* browser() const { return browser_; }
    QToolButton* backButton() const { return back_; }
    QToolButton* forwardButton() const { return forward_; }
    QToolButton* homeButton() const { return home_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void GoHome();
    void RememberPlace();
    void FollowTitle();
    void PlaceFirstTime();

    QString indexFile_;
    std::optional<SettingsPaths> placeKeys_;
    QTextBrowser* browser_ = nullptr;
    QToolButton* back_ = nullptr;
    QToolButton* forward_ = nullptr;
    QToolButton* home_ = nullptr;
    bool placed_ = false;
};

}  // namespace marvend
