// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QString>
#include <QWidget>
#include <array>

class QLabel;

namespace marvend {

/// The status bar's five panes: prompts ("Ready" when idle), GROUP, SUPERVISOR, the date and the
/// time. Panes 1 to 4 are as wide as their widest text in the list font; a pane that is not
/// shown keeps its place and border but draws no text.
class StatusPanes final : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kPromptPane = 0;
    static constexpr int kGroupPane = 1;
    static constexpr int kSupervisorPane = 2;
    static constexpr int kDatePane = 3;
    static constexpr int kTimePane = 4;

    StatusPanes(const QFont& font, QWidget* parent = nullptr);

    /// Pane 0: a menu item's prompt, or the idle text for an empty one.
    void SetPrompt(const QString& prompt);
    /// What pane 0 shows when no prompt is shown: "Ready", or the notice given (a group file
    /// that is newer on the share, or awaited).
    void SetIdleNotice(const QString& notice);
    void SetIndicators(bool groupMode, bool supervisor);
    void SetDateAndTime(const QString& date, const QString& time);

    QString PaneText(int pane) const;
    QLabel* pane(int index) const { return panes_[static_cast<std::size_t>(index)]; }

  private:
    std::array<QLabel*, 5> panes_{};
    QString idleText_;
    bool prompting_ = false;
};

}  // namespace marvend
