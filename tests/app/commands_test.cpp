// SPDX-License-Identifier: MIT
#include "app/commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "model/display_line.h"
#include "support/core_rig.h"

namespace marvend {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr CommandId kAlwaysEnabled[] = {
    CommandId::Open,      CommandId::Close,        CommandId::Save,    CommandId::SaveAs,
    CommandId::OpenGroup, CommandId::Exit,         CommandId::AddItem, CommandId::AddGroupItem,
    CommandId::IconFont,  CommandId::HelpContents, CommandId::About,   CommandId::ButtonAdd,
};

/// The commands enabled in this state, among those whose rule depends on it.
std::set<int> Enabled(const MainWindowState& state) {
    std::set<int> enabled;
    // Only the ten commands whose rule depends on the state are polled; the always-enabled ones
    // are checked separately, which keeps the expected sets short.
    for (CommandId id :
         {CommandId::CloseGroup, CommandId::SaveGroup, CommandId::SaveGroupAs, CommandId::EditItem,
          CommandId::DeleteItem, CommandId::EditGroupItem, CommandId::DeleteGroupItem,
          CommandId::DisplayGroup, CommandId::ButtonEdit, CommandId::ButtonDelete}) {
        // Only the enabled flag counts here; check marks are tested on their own further down.
        if (CommandStateOf(state, id).enabled) {
            enabled.insert(static_cast<int>(id));
        }
    }
    return enabled;
}

// One state is walked through four steps, each adding a condition, and the whole set of enabled
// state-dependent commands is compared after each step.
TEST(CommandRules, EnabledStates) {
    MainWindowState state;
    for (CommandId id : kAlwaysEnabled) {
        EXPECT_EQ(CommandStateOf(state, id), (CommandState{true, std::nullopt}))
            << static_cast<int>(id);
    }
    // A default state has no items, no selection and no group mode, so none of the state-dependent
    // commands may be enabled.
    EXPECT_THAT(Enabled(state), IsEmpty());

    // A private item with a selected line.
    state.privateList.AddItem(OneDayItem(1993, 7, 4, 9, 0, "p"));
    FillListBox(state.privateList, state.privateListBox, false);
    // Selecting the first line is what enables the item commands expected next; the list box has
    // to be filled from the list before a line can be selected.
    state.privateListBox.SetCurSel(0);
    // 1006 and 1007 come back in the group step and drop out again when the private list is
    // current with nothing selected, so they follow the current list.
    EXPECT_EQ(Enabled(state), (std::set<int>{511, 512, 1006, 1007}));

    // Group mode with its list hidden: the file commands and Display Group, nothing else.
    state.privateListBox.SetCurSel(-1);
    state.groupMode = true;
    state.groupList.AddItem(OneDayItem(1993, 7, 4, 9, 0, "g"));
    // A group item alone adds nothing beyond the group file commands and Display Group, because
    // the group list box is not shown yet.
    EXPECT_EQ(Enabled(state), (std::set<int>{506, 507, 508, 517}));

    // The group list shown, current and with a selection.
    state.displayGroup = true;
    // groupListBox is an optional and has to be created before it can be filled; setting
    // displayGroup alone does not create it here.
    state.groupListBox.emplace();
    FillListBox(state.groupList, *state.groupListBox, false);
    state.groupListBox->SetCurSel(0);
    // Making the group list current is what brings back the two ids that follow the current list.
    state.activeList = kGroupListActive;
    EXPECT_EQ(Enabled(state), (std::set<int>{506, 507, 508, 514, 515, 517, 1006, 1007}));

    // The button bar follows the current list only.
    state.activeList = kPrivateListActive;
    // The group selection still enables the group item commands, but with the private list current
    // and nothing selected in it, the two button-bar ids drop out.
    EXPECT_EQ(Enabled(state), (std::set<int>{506, 507, 508, 514, 515, 517}));
}

// Each toggle's check mark mirrors its MainWindowState field; DeleteAfterExecute, LoadOnStartup
// and AlwaysOnTop are not set here, so their expected marks pin the defaults.
TEST(CommandRules, CheckMarksShowTheFields) {
    MainWindowState state;
    state.displayDate = false;
    state.printLog = true;
    state.hideIcon = true;
    state.groupMode = true;
    state.displayGroup = true;
    EXPECT_EQ(CommandStateOf(state, CommandId::DisplayDate).checked, false);
    EXPECT_EQ(CommandStateOf(state, CommandId::PrintLog).checked, true);
    EXPECT_EQ(CommandStateOf(state, CommandId::DeleteAfterExecute).checked, false);
    EXPECT_EQ(CommandStateOf(state, CommandId::LoadOnStartup).checked, true);
    EXPECT_EQ(CommandStateOf(state, CommandId::HideIcon).checked, true);
    EXPECT_EQ(CommandStateOf(state, CommandId::AlwaysOnTop).checked, false);
    EXPECT_EQ(CommandStateOf(state, CommandId::DisplayGroup), (CommandState{true, true}));
    state.groupMode = false;
    // Leaving group mode disables Display Group even though displayGroup is still true.
    EXPECT_FALSE(CommandStateOf(state, CommandId::DisplayGroup).enabled);
}

// Where the desktop places and stacks the windows (Wayland), the two options that need the program
// to do it are disabled, keep their check marks and say why in their prompt.
TEST(CommandRules, WindowOptionsAreDisabledWhereTheDesktopPlacesWindows) {
    MainWindowState state;
    state.hideIcon = true;
    state.desktopPlacesWindows = true;
    // HideIcon keeps its true check mark while disabled, so the stored setting stays visible.
    EXPECT_EQ(CommandStateOf(state, CommandId::HideIcon), (CommandState{false, true}));
    EXPECT_EQ(CommandStateOf(state, CommandId::AlwaysOnTop), (CommandState{false, false}));
    const std::string_view why = "Not available on Wayland: the desktop places and stacks windows";
    EXPECT_EQ(CommandPromptIn(state, CommandId::HideIcon), why);
    EXPECT_EQ(CommandPromptIn(state, CommandId::AlwaysOnTop), why);
    // Commands outside the two window options keep their usual prompts in the same state.
    EXPECT_EQ(CommandPromptIn(state, CommandId::PrintLog), "Set Print Log mode");
    state.desktopPlacesWindows = false;
    EXPECT_TRUE(CommandStateOf(state, CommandId::HideIcon).enabled);
    // Clearing the flag brings back both the enabling and the ordinary prompt.
    EXPECT_EQ(CommandPromptIn(state, CommandId::HideIcon), "Hides icon when iconized");
}

// The menus are checked by index, so reordering entries in MenuBar breaks these lookups.
TEST(CommandTables, MenusAcceleratorsAndPrompts) {
    const auto menus = MenuBar();
    ASSERT_EQ(menus.size(), 4u);
    EXPECT_EQ(menus[0].title, "&File");
    EXPECT_EQ(menus[0].entries.size(), 11u);
    EXPECT_EQ(menus[1].entries[0].text, "&Add Item\tIns");
    EXPECT_EQ(menus[2].entries[2].command, CommandId::HideIcon);
    EXPECT_EQ(menus[3].entries[2].text, "&About Marvend");
    EXPECT_EQ(AcceleratorCommand(AcceleratorKey::Insert), CommandId::AddItem);
    EXPECT_EQ(AcceleratorCommand(AcceleratorKey::F1), CommandId::HelpContents);
    // Every menu command has its prompt.
    for (const Menu& menu : menus) {
        for (const MenuEntry& entry : menu.entries) {
            // Entries without a command are skipped; every entry that has one needs a non-empty
            // prompt.
            if (entry.command) {
                EXPECT_FALSE(CommandPrompt(*entry.command).empty()) << entry.text;
            }
        }
    }
    EXPECT_EQ(CommandPrompt(CommandId::HideIcon), "Hides icon when iconized");
    // The last three Settings entries are located from the end, so adding entries earlier in that
    // menu does not break the test.
    const auto settings = menus[2].entries;
    EXPECT_EQ(settings[settings.size() - 3].text, "&Notifications");
    EXPECT_EQ(settings[settings.size() - 2].text, "Start at &Login");
    EXPECT_EQ(settings.back().text, "Run &Missed Items...");
}

class CommandsTest : public ::testing::Test {
  protected:
    // Each test gets a fresh rig whose core is created with empty arguments; if Create fails, the
    // test stops before its body runs.
    void SetUp() override { ASSERT_TRUE(rig.core.Create({}).ok); }
    CoreRig rig;
};

// Each toggle must flip its field and write its settings key right away, and a second run must
// flip both back; the Notifications command writes the key Notify.
TEST_F(CommandsTest, TogglesWriteTheirKeyAtOnce) {
    struct Case {
        CommandId command;
        const char* key;
        // A pointer to member lets one loop read and compare the field named by each case.
        bool MainWindowState::*field;
    };
    const Case cases[] = {
        {CommandId::DeleteAfterExecute, "DeleteAfterExecute", &MainWindowState::deleteAfterExecute},
        {CommandId::DisplayDate, "DisplayDate", &MainWindowState::displayDate},
        {CommandId::PrintLog, "PrintLog", &MainWindowState::printLog},
        {CommandId::LoadOnStartup, "LoadOnStartup", &MainWindowState::loadOnStartup},
        {CommandId::HideIcon, "HideIcon", &MainWindowState::hideIcon},
        {CommandId::AlwaysOnTop, "AlwaysOnTop", &MainWindowState::alwaysOnTop},
        {CommandId::Notifications, "Notify", &MainWindowState::notify},
    };
    for (const Case& c : cases) {
        // The expected key text is built from the starting value, so the test holds whatever the
        // defaults are.
        const bool before = rig.state.*c.field;
        ASSERT_TRUE(rig.core.RunCommand(c.command));
        EXPECT_EQ(rig.state.*c.field, !before);
        const std::string first = std::string(c.key) + "=" + (before ? "NO" : "YES");
        // find is used instead of equality because the settings text collects every key written so
        // far.
        EXPECT_NE(rig.IniText().find(first), std::string::npos) << rig.IniText();
        // The second run's return value is not checked, only its effect on the field and on the
        // settings text.
        rig.core.RunCommand(c.command);
        EXPECT_EQ(rig.state.*c.field, before);
        const std::string second = std::string(c.key) + "=" + (before ? "YES" : "NO");
        EXPECT_NE(rig.IniText().find(second), std::string::npos) << rig.IniText();
    }
    // The toggles may change no title and open no dialogue.
    EXPECT_THAT(rig.host.EventsStartingWith("title:"), IsEmpty()) << "nothing else happens";
    EXPECT_THAT(rig.host.Dialogue(), IsEmpty());
}

TEST_F(CommandsTest, NotificationsFollowTheToggle) {
    EXPECT_TRUE(rig.state.notify) << "on by default";
    rig.core.Notify("first");
    ASSERT_TRUE(rig.core.RunCommand(CommandId::Notifications));
    // The whole settings text is compared, so turning notifications off writes exactly this one
    // key under Settings.
    EXPECT_EQ(rig.IniText(), "[Settings]\nNotify=NO\n");
    rig.core.Notify("second");
    // Only the message sent while notifications were on is delivered.
    EXPECT_THAT(rig.host.EventsStartingWith("notify:"), ElementsAre("notify:first"));
}

TEST_F(CommandsTest, IconFontWritesFaceHeightAndStyle) {
    // A nullopt answer stands for Cancel in the font dialogue.
    rig.host.fontAnswers.push_back(std::nullopt);
    rig.core.RunCommand(CommandId::IconFont);
    EXPECT_THAT(rig.IniText(), IsEmpty()) << "Cancel writes nothing";

    // Starting from the current icon font keeps the unchanged fields equal, so the whole-struct
    // comparison below tests only the new values.
    LogicalFont arial = rig.state.iconLogFont;
    arial.faceName = "Arial";
    arial.height = -32;
    arial.weight = 700;
    arial.charSet = 1;
    rig.host.fontAnswers.push_back(arial);
    rig.core.RunCommand(CommandId::IconFont);
    EXPECT_EQ(rig.state.iconLogFont, arial);
    // One font event is logged per dialogue, named after the style of the font it starts from;
    // both runs so far started from the default font, hence Regular twice.
    EXPECT_THAT(rig.host.EventsStartingWith("font:"), ElementsAre("font:Regular", "font:Regular"));
    // Only the accepted answer redraws the icon; the cancelled run does not.
    EXPECT_THAT(rig.host.EventsStartingWith("redraw-icon"), ElementsAre("redraw-icon"));
    // The settings are read back from the files, so this checks what was stored and not only the
    // font in memory.
    Settings read = ReadSettings(rig.paths);
    EXPECT_EQ(read.iconFont.face, "Arial");
    EXPECT_EQ(read.iconFont.height, -32);
    EXPECT_FALSE(read.iconFont.italic);
    EXPECT_EQ(read.iconFont.weight, 700);

    // A weight of 600 is used now but not stored as bold.
    arial.weight = 600;
    arial.italic = 1;
    rig.host.fontAnswers.push_back(arial);
    rig.core.RunCommand(CommandId::IconFont);
    // This dialogue starts from the weight of 700 stored before, hence Bold.
    EXPECT_EQ(rig.host.EventsStartingWith("font:").back(), "font:Bold");
    read = ReadSettings(rig.paths);
    EXPECT_TRUE(read.iconFont.italic);
    // 600 is written back as 400, while the font in memory keeps 600 and italic.
    EXPECT_EQ(read.iconFont.weight, 400);
    // With weight 600 and italic, the style name is Italic alone, so 600 does not count as bold in
    // the name either.
    EXPECT_EQ(FontStyleName(rig.state.iconLogFont), "Italic");
}

// File commands are handed to the fake file code, whose call log must list them in order.
TEST_F(CommandsTest, FileCommandsGoToTheFileCode) {
    for (CommandId id : {CommandId::Open, CommandId::Close, CommandId::Save, CommandId::SaveAs,
                         CommandId::OpenGroup}) {
        EXPECT_TRUE(rig.core.RunCommand(id));
    }
    // The group file commands are disabled outside group mode and do nothing.
    EXPECT_FALSE(rig.core.RunCommand(CommandId::CloseGroup));
    EXPECT_FALSE(rig.core.RunCommand(CommandId::SaveGroup));
    rig.state.groupMode = true;
    for (CommandId id : {CommandId::CloseGroup, CommandId::SaveGroupAs}) {
        EXPECT_TRUE(rig.core.RunCommand(id));
    }
    // The first four entries are logged before any command runs, while the rig is set up; after
    // them comes one call per enabled command and none for the two refused group commands.
    EXPECT_THAT(
        rig.files.calls,
        ElementsAre("command-line:", "remembered-private", "remembered-group", "offer-kept", "open",
                    "close", "save", "save-as", "open-group", "close-group", "save-group-as"));
}

// The fake's effect hook runs inside the save call and records supervisor at that moment, which
// proves the flag is cleared before the save and not after it.
TEST_F(CommandsTest, SavingTheGroupEndsSupervisorModeFirst) {
    rig.state.groupMode = true;
    for (CommandId id : {CommandId::SaveGroup, CommandId::SaveGroupAs}) {
        // Supervisor is set again on each pass, so SaveGroup and SaveGroupAs both start from the
        // same state.
        rig.state.supervisor = true;
        bool supervisorDuringSave = true;
        // The effect is keyed by the fake's call name, which differs between the two commands.
        rig.files.effects.assign({{id == CommandId::SaveGroup ? "save-group" : "save-group-as",
                                   [&] { supervisorDuringSave = rig.state.supervisor; }}});
        rig.core.RunCommand(id);
        EXPECT_FALSE(supervisorDuringSave);
        EXPECT_FALSE(rig.state.supervisor);
    }
}

TEST_F(CommandsTest, HelpAboutDisplayGroupAndExit) {
    rig.core.RunCommand(CommandId::HelpContents);
    rig.core.RunCommand(CommandId::About);
    EXPECT_THAT(rig.host.EventsStartingWith("help"), ElementsAre("help"));
    EXPECT_THAT(rig.host.EventsStartingWith("about"), ElementsAre("about"));

    EXPECT_FALSE(rig.core.RunCommand(CommandId::DisplayGroup)) << "grayed without a group";
    rig.state.groupMode = true;
    // Turning Display Group on both sets the flag and creates the group list box.
    rig.core.RunCommand(CommandId::DisplayGroup);
    EXPECT_TRUE(rig.state.displayGroup && rig.state.groupListBox);
    // Focusing the group list makes it current, so hiding it must hand the current list back to
    // the private list.
    rig.core.OnGroupListFocus();
    rig.core.RunCommand(CommandId::DisplayGroup);
    EXPECT_FALSE(rig.state.displayGroup || rig.state.groupListBox);
    EXPECT_EQ(rig.state.activeList, kPrivateListActive);

    rig.state.privateModified = true;
    // With unsaved private changes, Exit asks a yes/no question, and answering no keeps the
    // window.
    rig.host.yesNoAnswers = {false};
    rig.core.RunCommand(CommandId::Exit);
    EXPECT_FALSE(rig.core.destroyed());
    rig.host.yesNoAnswers = {true};
    rig.core.RunCommand(CommandId::Exit);
    EXPECT_TRUE(rig.core.destroyed());
    // After destruction RunCommand refuses every command, even the always-enabled About.
    EXPECT_FALSE(rig.core.RunCommand(CommandId::About)) << "no commands after destruction";
}

}  // namespace
}  // namespace marvend
