// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/ui_host.h"

namespace marvend {

/// A UI host for benchmarks: answers Yes, cancels every dialog, shows nothing and counts the
/// message boxes and notices it was asked for.
class QuietHost final : public UiHost {
  public:
    // Every yes/no question is answered Yes, so code that asks before going on goes on without
    // stopping the benchmark.
    bool AskYesNo(std::string_view, std::string_view) override { return true; }
    // Three-way questions are answered Cancel, the choice that leaves things as they were.
    YesNoCancel AskYesNoCancel(std::string_view, std::string_view) override {
        return YesNoCancel::Cancel;
    }
    // Message boxes and notices are both counted in `messages`, so a benchmark can report how many
    // it raised.
    void ShowMessage(std::string_view, std::string_view, MessageIcon) override { ++messages; }
    void ShowNotice(std::string_view, std::string_view, MessageIcon) override { ++messages; }
    std::string ApplicationName() const override { return "marvend"; }
    // Each dialog returns empty or false, as if the user had cancelled it.
    std::optional<std::string> RunFileDialog(const FileDialogRequest&) override { return {}; }
    std::optional<EventFields> RunEditItemDialog(const EditItemRequest&) override { return {}; }
    bool RunPasswordSetDialog(PasswordSetCheck&) override { return false; }
    bool RunPasswordDialog(PasswordCheck&) override { return false; }
    std::optional<LogicalFont> RunFontDialog(const LogicalFont&, std::string_view) override {
        return {};
    }
    void ShowAbout() override {}
    void OpenHelpIndex() override {}
    void Beep() override {}
    void ShowMessageWindow(const std::string&) override {}
    void Notify(const std::string&) override {}
    void ShowLateMessageWindow(const std::string&, const std::string&) override {}
    std::optional<int> RunMissedItemsDialog(int) override { return {}; }
    void SetTitle(std::string_view) override {}
    bool IsMinimised() const override { return false; }
    void RedrawIconClock() override {}
    // The requested rectangle comes back unchanged, as if the screen accepted it as given.
    WindowRect PlaceWindow(const WindowRect& rect) override { return rect; }
    ScreenMetrics MeasureScreen() const override { return {}; }
    void EndProgram() override {}
    // Reports that the timer started, though no timer runs.
    bool StartClockTimer(int) override { return true; }
    void StopClockTimer() override {}
    std::optional<bool> LocaleUses24Hour() const override { return {}; }
    void ListBoxChanged(ListBoxId) override {}
    void GroupListShown(bool) override {}
    void StateChanged() override {}

    // Never reset by the host: a benchmark that reads it after its loop gets the total over every
    // iteration.
    int messages = 0;
};

}  // namespace marvend
