// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "model/calendar_time.h"
#include "model/list_box_model.h"
#include "model/marvend_event_list.h"
#include "storage/change_stamp.h"
#include "storage/content_hash.h"

namespace marvend {

/// The most characters a font's face name holds.
inline constexpr std::size_t kFaceNameMax = 31;

/// A logical font description: what a font is made from. The core keeps descriptions only; the UI
/// makes the real fonts from them.
struct LogicalFont {
    std::int16_t height = 0;
    std::int16_t width = 0;
    std::int16_t escapement = 0;
    std::int16_t orientation = 0;
    std::int16_t weight = 400;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 1;
    std::uint8_t clipPrecision = 2;
    std::uint8_t quality = 1;
    std::uint8_t pitchAndFamily = 0x22;
    std::string faceName;  ///< at most kFaceNameMax characters

    bool operator==(const LogicalFont&) const = default;
};

/// The weight of a bold font; any other weight counts as not bold.
inline constexpr std::int16_t kBoldWeight = 700;

/// The fixed font of the status bar, the list boxes and the column headers: bold "MS Sans Serif",
/// height -11, variable pitch, Swiss family.
LogicalFont ListFontDescription();

/// Sets every field of the icon font except face and height to its fixed value: width, escapement
/// and orientation 0, weight 400, no italic, underline or strike-out, character set 0, output
/// precision 1, clip precision 2, quality 1, pitch and family 0x22.
void SetIconFontDefaults(LogicalFont& font);

/// The icon font with no settings: "MS Sans Serif", height -11, regular.
LogicalFont DefaultIconFont();

/// A window rectangle in screen coordinates (left, top, right, bottom).
struct WindowRect {
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 0;
    std::int16_t bottom = 0;

    bool operator==(const WindowRect&) const = default;
};

/// Which list the button bar's Add, Edit and Delete act on (`activeList`).
inline constexpr std::int16_t kPrivateListActive = 1;
inline constexpr std::int16_t kGroupListActive = 2;

/// What the group refresh and the saves compare to tell whether another workstation changed the
/// group file.
using GroupFileStamp = FileStamp;

/// The main window's fields, shared by the start-up, tick, command and file code. Names and
/// initial values are those every part of the program uses. Window objects (status bar, button
/// bar, the real fonts, the drag icon) live in the UI; the state holds what they are made from.
struct MainWindowState {
    /// Full path of the open private schedule file; empty = none.
    std::string privateFile;
    /// The private list box (601), showing `privateList`; exists for the window's whole life.
    ListBoxModel privateListBox;
    /// The group list box (602); present exactly while `displayGroup` is set.
    std::optional<ListBoxModel> groupListBox;
    /// Description of the status bar's, list boxes' and headers' font.
    LogicalFont listFont = ListFontDescription();
    /// Description of the icon clock's font; face, height, italic and bold come from the settings
    /// (these are their defaults).
    LogicalFont iconLogFont = DefaultIconFont();
    /// Items of the private schedule.
    MarvendEventList privateList;
    /// Items of the group schedule.
    MarvendEventList groupList;
    /// Full path of the open group schedule file; empty = none.
    std::string groupFile;
    /// Last-modified time of the group file when it was last read or written (whole seconds).
    CalendarTime groupFileTime = kInvalidTime;
    /// A group schedule is in use (opened from a file or begun by adding a group item).
    bool groupMode = false;
    /// The group list box is shown.
    bool displayGroup = false;
    /// Group file refresh cadence in minutes, 1 to 59.
    std::uint16_t groupRefreshMinutes = 15;
    /// The group schedule is unlocked for editing by its password.
    bool supervisor = false;
    /// The group password in its stored form (never the typed text); empty = none.
    std::string groupPassword;
    bool printLog = false;
    bool deleteAfterExecute = false;
    bool loadOnStartup = true;
    bool hideIcon = false;
    /// Message items and failures also send a desktop notification.
    bool notify = true;
    /// The private schedule changed since it was last opened or saved.
    bool privateModified = false;
    /// The group schedule changed since it was last opened or saved.
    bool groupModified = false;
    bool displayDate = true;
    /// Times are shown on the 24-hour clock (list lines, icon clock, status bar).
    bool use24Hour = false;
    /// Top of the private list box: 5 x (character height + external leading) of the system font.
    std::int16_t listTop = 0;
    /// Horizontal margin: pixels per logical inch across / 4.
    std::int16_t marginX = 0;
    /// Vertical margin: pixels per logical inch down / 4.
    std::int16_t marginY = 0;
    /// Twice the system font's average character width.
    std::int16_t charWidthX2 = 0;
    /// The system font's character height.
    std::int16_t charHeight = 0;
    /// The minute last acted on by the clock tick; the icon clock and the title show it.
    CalendarTime lastTick = kInvalidTime;
    /// Keep the minimised window above all others.
    bool alwaysOnTop = false;
    /// Last rectangle of the window while it was not minimised; written on close.
    WindowRect windowRect;
    /// The list Add, Edit and Delete of the button bar act on: kPrivateListActive or
    /// kGroupListActive.
    std::int16_t activeList = kPrivateListActive;

    // Beyond the window's own table: what the group refresh and the saves need to notice every
    // change of the shared file, and to report a failing share once per outage rather than every
    // refresh minute.
    /// The stamp of the group file as this copy last read or wrote it.
    std::optional<GroupFileStamp> groupFileStamp;
    /// Set while `groupFileStamp` does not prove the file unchanged: its modification time was not
    /// safely older than the moment the file was read or written, so a replacement within the
    /// same tick of the file system's clock, of the same size, would carry the same stamp. Holds
    /// the hash of the bytes then read or written, which the next refresh compares.
    std::optional<ContentHash> groupFileUnprovenHash;
    /// The stamp of the private file as this copy last read or wrote it; a save compares it.
    std::optional<FileStamp> privateFileStamp;
    /// The group file could not be found, opened or read at a refresh, and that was said once.
    bool groupRefreshOutageReported = false;
    /// Another workstation changed the group file while this copy has unsaved changes, which a
    /// refresh does not replace; the next save asks about it.
    bool groupFileNewer = false;
    /// The remembered group file that could not be opened at start: kept in the settings and
    /// tried again at each refresh minute until it opens; empty when none is awaited.
    std::string groupFileAwaited;

    // Beyond the window's own table: making up missed minutes and starting at login.
    /// How late a missed item may still be run, in minutes; 0: missed minutes are not made up.
    std::uint16_t catchUpMinutes = 0;
    /// The desktop starts the program at login; read again whenever the commands' states are
    /// shown, since the desktop's own settings may remove the entry.
    bool startAtLogin = false;

    // Beyond the window's own table: what the display server lets the program do.
    /// The desktop places, stacks and minimises the windows itself (Wayland): no window can be
    /// kept on top or hidden by the program, so Always On Top and Hide Icon do not act.
    bool desktopPlacesWindows = false;
    /// Neither an icon clock window nor a tray icon can show the time (Wayland without a tray):
    /// the title carries it, so the taskbar entry is the clock.
    bool clockInTitle = false;
};

}  // namespace marvend
