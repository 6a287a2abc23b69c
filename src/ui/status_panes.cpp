// SPDX-License-Identifier: MIT
#include "ui/status_panes.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

namespace marvend {
namespace {

const QString kReady = QStringLiteral("Ready");
const QString kGroup = QStringLiteral("GROUP");
const QString kSupervisor = QStringLiteral("SUPERVISOR");

// Builds one sunken plain-text pane; an empty `widest` leaves its width free, otherwise the width
// is fixed to that text's advance in the parent's font plus both frame edges and 6 pixels (e.g. 50
// px text, 1 px frame gives 58).
QLabel* MakePane(QWidget* parent, const QString& widest) {
    auto* pane = new QLabel(parent);
    pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pane->setTextFormat(Qt::PlainText);
    pane->setContentsMargins(2, 0, 2, 0);
    if (!widest.isEmpty()) {
        const int text = QFontMetrics(parent->font()).horizontalAdvance(widest);
        pane->setFixedWidth(text + 2 * pane->frameWidth() + 6);
        pane->setAlignment(Qt::AlignCenter);
    }
    return pane;
}

}  // namespace

StatusPanes::StatusPanes(const QFont& font, QWidget* parent) : QWidget(parent) {
    // The font must be set before the panes are made, since MakePane measures `parent->font()`.
    setFont(font);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 3, 2, 2);
    layout->setSpacing(3);
    const std::array<QString, 5> widest = {QString(), kGroup, kSupervisor,
                                           QStringLiteral("XX/XX/XX"), QStringLiteral("XX:XX PM")};
    const std::array<QString, 5> names = {QStringLiteral("Status"), QStringLiteral("Group"),
                                          QStringLiteral("Supervisor"), QStringLiteral("Date"),
                                          QStringLiteral("Time")};
    for (std::size_t i = 0; i < panes_.size(); ++i) {
        panes_[i] = MakePane(this, widest[i]);
        panes_[i]->setAccessibleName(names[i]);
        // Only pane 0 gets stretch 1, so it alone takes the spare width.
        layout->addWidget(panes_[i], i == 0 ? 1 : 0);
    }
    idleText_ = kReady;
    panes_[kPromptPane]->setText(kReady);
    // Pane 0 has no fixed width, so this minimum keeps "Ready" from being clipped when the bar
    // narrows.
    panes_[kPromptPane]->setMinimumWidth(QFontMetrics(font).horizontalAdvance(kReady) +
                                         2 * panes_[kPromptPane]->frameWidth() + 6);
    setFixedHeight(QFontMetrics(font).height() + 2 * panes_[0]->frameWidth() + 7);
}

void StatusPanes::SetPrompt(const QString& prompt) {
    // An empty prompt ends prompting and brings back the idle text.
    prompting_ = !prompt.isEmpty();
    panes_[kPromptPane]->setText(prompting_ ? prompt : idleText_);
}

void StatusPanes::SetIdleNotice(const QString& notice) {
    // An empty notice restores "Ready"; while a prompt shows, the notice is only stored and
    // appears once SetPrompt gets an empty prompt.
    idleText_ = notice.isEmpty() ? kReady : notice;
    if (!prompting_) {
        panes_[kPromptPane]->setText(idleText_);
    }
}

void StatusPanes::SetIndicators(bool groupMode, bool supervisor) {
    // An empty text hides the indicator while its fixed-width pane keeps its place.
    panes_[kGroupPane]->setText(groupMode ? kGroup : QString());
    panes_[kSupervisorPane]->setText(supervisor ? kSupervisor : QString());
}

void StatusPanes::SetDateAndTime(const QString& date, const QString& time) {
    panes_[kDatePane]->setText(date);
    panes_[kTimePane]->setText(time);
}

QString StatusPanes::PaneText(int pane) const {
    // `pane` must be 0 to 4, one of the k…Pane constants.
    return panes_[static_cast<std::size_t>(pane)]->text();
}

}  // namespace marvend
