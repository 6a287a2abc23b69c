// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/file_commands.h"

namespace marvend {

/// File commands that only record which were called, in order ("command-line:<a> <b>",
/// "forwarded:<a> <b>",
/// "remembered-private", "remembered-group", "write-file-keys", "keep-unsaved", "offer-kept",
/// "refresh", "open", "close",
/// "save", "save-as", "open-group", "close-group", "save-group", "save-group-as"). A test gives a
/// call its effect on the state through `effects`, keyed by the same names.
class RecordingFileCommands : public FileCommands {
  public:
    void OpenCommandLineFiles(const std::vector<std::string>& arguments) override {
        std::string call = "command-line:";
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            call += (i == 0 ? "" : " ") + arguments[i];
        }
        calls.push_back(call);
        Effect("command-line");
    }
    void OpenForwardedFiles(const std::vector<std::string>& names) override {
        std::string call = "forwarded:";
        for (std::size_t i = 0; i < names.size(); ++i) {
            call += (i == 0 ? "" : " ") + names[i];
        }
        Record(call);
    }
    void OpenRememberedPrivateFile() override { Record("remembered-private"); }
    void OpenRememberedGroupFile() override { Record("remembered-group"); }
    void WriteFileKeys() override { Record("write-file-keys"); }
    bool KeepUnsavedChanges(std::string*) override {
        Record("keep-unsaved");
        return true;
    }
    void OfferKeptChanges() override { Record("offer-kept"); }
    void RefreshGroupFile() override { Record("refresh"); }
    void Open() override { Record("open"); }
    void Close() override { Record("close"); }
    void Save() override { Record("save"); }
    void SaveAs() override { Record("save-as"); }
    void OpenGroup() override { Record("open-group"); }
    void CloseGroup() override { Record("close-group"); }
    void SaveGroup() override { Record("save-group"); }
    void SaveGroupAs() override { Record("save-group-as"); }

    /// How many times a call was made.
    int Count(const std::string& name) const {
        int count = 0;
        for (const auto& call : calls) {
            count += call == name ? 1 : 0;
        }
        return count;
    }

    std::vector<std::string> calls;
    std::vector<std::pair<std::string, std::function<void()>>> effects;

  private:
    void Record(const std::string& name) {
        calls.push_back(name);
        Effect(name);
    }
    void Effect(const std::string& name) {
        for (auto& [key, effect] : effects) {
            if (key == name && effect) {
                effect();
            }
        }
    }
};

}  // namespace marvend
