// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <memory>

#include "app/settings.h"
#include "app/ui_host.h"
#include "ui/event_dialog.h"

namespace marvend {

class DesktopNotifier;
class HelpWindow;
class MainWindow;
class SoundEvents;

/// The UI host on Qt widgets: message boxes, the file, font, Edit, password and About dialogs,
/// the help window, message windows, the beep, and the main window's title, place,
/// clock timer and change notices. It shows and forwards only.
class QtUiHost final : public UiHost {
  public:
    /// `helpIndex` is the help pages' index file; `applicationName` the program file's name
    /// without directory and extension.
    QtUiHost(MainWindow& window, QString helpIndex, std::string applicationName);
    ~QtUiHost() override;

    /// What the Edit dialog's Test and Browse use.
    void SetEditDialogServices(Launcher* launcher, ExecutionHost* execution);
    /// The profile that keeps the help window's place between runs.
    void SetSettingsPaths(const SettingsPaths& paths) { settingsPaths_ = paths; }
    /// Where notifications go; none: nowhere.
    void SetNotifier(DesktopNotifier* notifier) { notifier_ = notifier; }
    /// What sounds the beep where the display server has no bell; none: silence there.
    void SetSoundEvents(SoundEvents* sounds) { sounds_ = sounds; }

    bool AskYesNo(std::string_view caption, std::string_view text) override;
    YesNoCancel AskYesNoCancel(std::string_view caption, std::string_view text) override;
    void ShowMessage(std::string_view caption, std::string_view text, MessageIcon icon) override;
    void ShowNotice(std::string_view caption, std::string_view text, MessageIcon icon) override;
    std::string ApplicationName() const override { return applicationName_; }

    std::optional<std::string> RunFileDialog(const FileDialogRequest& request) override;
    std::optional<EventFields> RunEditItemDialog(const EditItemRequest& request) override;
    bool RunPasswordSetDialog(PasswordSetCheck& check) override;
    bool RunPasswordDialog(PasswordCheck& check) override;
    std::optional<LogicalFont> RunFontDialog(const LogicalFont& initial,
                                             std::string_view styleName) override;
    void ShowAbout() override;
    void OpenHelpIndex() override;

    void Beep() override;
    void ShowMessageWindow(const std::string& text) override;
    void Notify(const std::string& text) override;
    void ShowLateMessageWindow(const std::string& text, const std::string& note) override;
    std::optional<int> RunMissedItemsDialog(int minutes) override;

    void SetTitle(std::string_view title) override;
    bool IsMinimised() const override;
    void RedrawIconClock() override;
    WindowRect PlaceWindow(const WindowRect& rect) override;
    ScreenMetrics MeasureScreen() const override;
    void EndProgram() override;

    bool StartClockTimer(int periodSeconds) override;
    void StopClockTimer() override;
    std::optional<bool> LocaleUses24Hour() const override;

    void ListBoxChanged(ListBoxId which) override;
    void GroupListShown(bool shown) override;
    void StateChanged() override;

    bool programEnded() const { return ended_; }
    /// The help window once help was asked for; null before.
    HelpWindow* helpWindow() const { return help_.get(); }

  private:
    MainWindow& window_;
    QString helpIndex_;
    std::string applicationName_;
    EventDialogServices editServices_;
    DesktopNotifier* notifier_ = nullptr;
    std::optional<SettingsPaths> settingsPaths_;
    std::unique_ptr<HelpWindow> help_;
    SoundEvents* sounds_ = nullptr;
    bool ended_ = false;
};

/// Qt's form of a filter string "description|pattern|...||": "description (patterns)" lines, a
/// pattern list's ";" becoming spaces and "*.*" meaning every file.
QStringList QtNameFilters(std::string_view filter);

}  // namespace marvend
