// SPDX-License-Identifier: MIT
#include "cli/cli_app.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "cli/add_item.h"
#include "cli/local_minute_text.h"
#include "cli/read_commands.h"
#include "cli/write_commands.h"
#include "storage/schedule_file.h"

namespace marvend {

namespace {

// Each command's first synopsis line starts with "  marvend-cli NAME ", and its continuation lines
// start with at least four spaces; UsageOf finds a command's lines by exactly this layout, and the
// same text ends the main help as its footer.
constexpr std::string_view kSynopsis = R"(Commands:
  marvend-cli info FILE [--json]
  marvend-cli list FILE [--24h | --12h] [--json]
  marvend-cli dump FILE
  marvend-cli due FILE --at "YYYY-MM-DD HH:MM"
  marvend-cli next FILE [--from "YYYY-MM-DD HH:MM"] [--count N] [--json]
  marvend-cli new FILE (--private | --group) [--password-stdin]
  marvend-cli add FILE --date TEXT --time TEXT [--repeat MINUTES --until TEXT]
                  [--once | --weekly DAYS | --monthly]
                  (--command TEXT [--dir DIR] [--show normal|iconized|hidden]
                   | --message TEXT | --restart-windows | --reboot-system)
                  [--password-stdin]
  marvend-cli delete FILE ID [--password-stdin]
  marvend-cli convert FILE OUT
)";

// Appended right after the synopsis in the main footer; the leading newline leaves a blank line
// between the two.
constexpr std::string_view kNotes = R"(
A file's kind (private or group) comes from the mark at the end of its header; --as private|group,
accepted by every command that reads a file, decides for a header whose mark names neither.
Changing a group file that has a password needs that password: it is asked on the terminal, or
read from the first line of standard input with --password-stdin.

Exit status: 0 success, 1 a file could not be read, written or changed, 2 a usage error.)";

/// The synopsis lines of one command (all of them for an empty name).
std::string UsageOf(const std::string& command) {
    // An empty name comes from an unknown command or from a parse that failed before any command
    // was chosen. The whole synopsis is then returned, without the "Usage:" heading.
    if (command.empty()) {
        return std::string(kSynopsis);
    }
    // The trailing space keeps a name from matching a longer command name that starts with it.
    const std::string start = "  marvend-cli " + command + " ";
    std::string usage = "Usage:\n";
    // A name absent from the synopsis leaves `at` at npos, so only "Usage:\n" is returned.
    std::size_t at = kSynopsis.find(start);
    // Every synopsis line, the last included, ends in '\n', so `end` is always found. After the
    // last line `at` equals the size and the loop stops. For "add", its first line and three
    // indented continuation lines are copied; the "delete" line starts with only two spaces and
    // ends the loop.
    while (at != std::string_view::npos && at < kSynopsis.size()) {
        const std::size_t end = kSynopsis.find('\n', at);
        usage.append(kSynopsis.substr(at, end - at + 1));
        at = end + 1;
        // Continuation lines are indented further than the first.
        if (kSynopsis.substr(at, 4) != "    ") {
            break;
        }
    }
    return usage;
}

/// Everything the command line can name; one command runs, so the commands share the fields.
struct Arguments {
    std::string file;
    // Empty when --as was not given; FileOf then leaves the fallback kind unknown.
    std::string as;
    std::string out;
    // Both flags false means neither was given; the list command then passes no preference.
    bool use24 = false;
    bool use12 = false;
    std::string at;
    std::string from;
    // The default of --count, kept within 1 to 10000 by its check.
    std::size_t count = 10;
    bool json = false;
    bool makePrivate = false;
    bool makeGroup = false;
    bool passwordStdin = false;
    // Checked to the 16-bit range -32768 to 32767 when parsed.
    int id = 0;
    // add
    std::string date;
    std::string time;
    // Kept as typed; BuildItem checks the interval with the dialog's rules.
    std::string repeat;
    std::string until;
    bool once = false;
    std::string weekly;
    bool monthly = false;
    std::string command;
    std::string dir;
    // Used only with --command, which --show needs.
    std::string show = "normal";
    std::string message;
    bool restartWindows = false;
    bool rebootSystem = false;
};

// A CLI11 validator accepts on an empty string and rejects with the returned message. The parsed
// moment is thrown away here, so MinuteOf parses the text again after a successful parse.
const CLI::Validator kLocalMinute(
    [](std::string& text) {
        std::string message;
        return ParseLocalMinute(text, message) ? std::string() : message;
    },
    "YYYY-MM-DD HH:MM");

// Only checks the day names; AddArgumentsOf parses them again into weekday bits.
const CLI::Validator kDayNames(
    [](std::string& text) {
        std::string message;
        return ParseWeekdayNames(text, message) ? std::string() : message;
    },
    "DAYS");

void AddFile(CLI::App* command, Arguments& args) {
    command->add_option("FILE", args.file, "the schedule file")->required();
}

void AddAs(CLI::App* command, Arguments& args) {
    command
        ->add_option("--as", args.as,
                     "the kind of a file whose header's mark names neither private nor group")
        ->check(CLI::IsMember({"private", "group"}));
}

void AddJson(CLI::App* command, Arguments& args) {
    command->add_flag("--json", args.json, "print JSON instead of text");
}

void AddPasswordStdin(CLI::App* command, Arguments& args) {
    command->add_flag("--password-stdin", args.passwordStdin,
                      "read the group password from the first line of standard input instead of "
                      "asking on the terminal");
}

// Any `as` other than the two words, including an empty one, keeps ScheduleKind::UnknownKind.
FileArgument FileOf(const Arguments& args) {
    FileArgument file;
    file.path = args.file;
    if (args.as == "private") {
        file.fallbackKind = ScheduleKind::PrivateKind;
    } else if (args.as == "group") {
        file.fallbackKind = ScheduleKind::GroupKind;
    }
    return file;
}

PasswordSource SourceOf(const Arguments& args) {
    return args.passwordStdin ? PasswordSource::StandardInput : PasswordSource::Terminal;
}

// Called only on text that already passed kLocalMinute, so the kInvalidTime fallback is not
// expected and the message is discarded.
CalendarTime MinuteOf(const std::string& text) {
    std::string message;
    return ParseLocalMinute(text, message).value_or(kInvalidTime);  // validated while parsing
}

void DefineAdd(CLI::App& app, Arguments& args) {
    CLI::App* add = app.add_subcommand(
        "add",
        "Add an item, built from the entries as the Edit Schedule Item dialog's OK builds it, "
        "with the smallest free identifier; prints that identifier. Dates and times are read as "
        "the dialog reads them (03/05/93, 9:30a, 21:07).");
    AddFile(add, args);
    add->add_option("--date", args.date,
                    "the date, month/day/two-digit year (03/05/93) or ISO (1993-03-05)")
        ->required();
    add->add_option("--time", args.time, "the time, 21:07 or 9:07p")->required();
    // The two `needs` calls bind --repeat and --until in both directions, so either both are given
    // or neither is.
    CLI::Option* repeat =
        add->add_option("--repeat", args.repeat, "repeat every MINUTES minutes from the time");
    CLI::Option* until = add->add_option("--until", args.until, "the end of the repeat window");
    repeat->type_name("MINUTES")->needs(until);
    until->type_name("TEXT")->needs(repeat);

    CLI::Option_group* days = add->add_option_group("day rule", "on which days (default --once)");
    days->add_flag("--once", args.once, "on the date only");
    days->add_option("--weekly", args.weekly, "on these weekdays, such as Mon,Tue,Fri")
        ->check(kDayNames);
    days->add_flag("--monthly", args.monthly, "every month on the date's day of the month");
    // In CLI11 a negative count sets a maximum with no minimum, so at most one day rule may be
    // given. With none, the item keeps the default of one day only, the same as --once.
    days->require_option(-1);

    CLI::Option_group* action = add->add_option_group("action", "what the item does (one of)");
    CLI::Option* command = action->add_option("--command", args.command, "run this command line");
    action->add_option("--message", args.message, "show this message");
    action->add_flag("--restart-windows", args.restartWindows, "end the desktop session");
    action->add_flag("--reboot-system", args.rebootSystem, "restart the computer");
    // Exactly one action is required, which lets AddArgumentsOf treat its last branch as
    // --reboot-system.
    action->require_option(1);
    // Both --dir and --show need --command. Since `needs` applies only to options actually given,
    // the default "normal" of --show is harmless for the other actions.
    add->add_option("--dir", args.dir, "working directory of the command line")->needs(command);
    add->add_option("--show", args.show, "how the command's window is shown (default normal)")
        ->check(CLI::IsMember({"normal", "iconized", "hidden"}))
        ->needs(command);
    AddPasswordStdin(add, args);
    AddAs(add, args);
}

AddArguments AddArgumentsOf(const Arguments& args, const CLI::App& add) {
    AddArguments entries;
    entries.date = args.date;
    entries.time = args.time;
    // Presence is tested with count rather than by an empty value, so `--repeat ""` still marks
    // "Repeat every" as checked, and BuildItem judges the empty interval.
    if (add.count("--repeat") > 0) {
        entries.every = args.repeat;
        entries.until = args.until;
    }
    // --weekly belongs to the "day rule" group, so it is counted through that group. The validator
    // already accepted the names, so value_or(0) is not reached for a parsed command line.
    if (add.get_option_group("day rule")->count("--weekly") > 0) {
        std::string ignored;
        entries.repeatMode = static_cast<std::uint16_t>(RepeatMode::DailyWeekly);
        entries.weekdays = ParseWeekdayNames(args.weekly, ignored).value_or(0);
    } else if (args.monthly) {
        entries.repeatMode = static_cast<std::uint16_t>(RepeatMode::Monthly);
    }
    const CLI::App* action = add.get_option_group("action");
    if (action->count("--command") > 0) {
        entries.action = static_cast<std::uint16_t>(ActionKind::CommandLine);
        entries.text = args.command;
        // Presence again decides: `--dir ""` checks "Specify Working Directory" with an empty
        // directory.
        if (add.count("--dir") > 0) {
            entries.workingDir = args.dir;
        }
        // Any value other than "iconized" or "hidden" maps to normal; IsMember allows only
        // "normal" besides those two.
        entries.showCommand = args.show == "iconized" ? kShowIconized
                              : args.show == "hidden" ? kShowHidden
                                                      : kShowNormal;
    } else if (action->count("--message") > 0) {
        entries.action = static_cast<std::uint16_t>(ActionKind::Message);
        entries.text = args.message;
    } else if (args.restartWindows) {
        entries.action = static_cast<std::uint16_t>(ActionKind::RestartWindows);
    } else {
        entries.action = static_cast<std::uint16_t>(ActionKind::RebootSystem);
    }
    return entries;
}

}  // namespace

int RunCli(int argc, char** argv) {
    Arguments args;
    CLI::App app("Inspect, check and change Marvend schedule files (.MVD) from scripts.",
                 "marvend-cli");
    // Exactly one command must be given: no command, or two, is a parse error.
    app.require_subcommand(1, 1);
    app.set_version_flag("--version", "marvend-cli " + std::string(kCurrentVersion));

    CLI::App* info = app.add_subcommand(
        "info",
        "Print the header, version, kind, whether a password is set and the number of "
        "items, one \"key: value\" a line.");
    AddFile(info, args);
    AddAs(info, args);
    AddJson(info, args);

    CLI::App* list = app.add_subcommand(
        "list",
        "Print the display line of every item in the order the program's list box shows "
        "them (case-insensitive text order), columns separated by tabs.");
    AddFile(list, args);
    CLI::Option* use24 = list->add_flag("--24h", args.use24, "times on the 24-hour clock");
    CLI::Option* use12 = list->add_flag("--12h", args.use12, "times on the 12-hour clock");
    // --24h and --12h cannot be given together.
    use24->excludes(use12);
    list->footer("Without --24h or --12h the locale's preference decides.\n");
    AddAs(list, args);
    AddJson(list, args);

    CLI::App* dump = app.add_subcommand(
        "dump",
        "Print the whole file as one JSON object: header, version, kind, password_set and "
        "the items in file order with their stored values.");
    AddFile(dump, args);
    AddAs(dump, args);

    CLI::App* due = app.add_subcommand(
        "due",
        "Print the identifiers of the items due in a local minute, in list order, by the "
        "due pass's rules; nothing is carried out.");
    AddFile(due, args);
    due->add_option("--at", args.at, "the local minute")->required()->check(kLocalMinute);
    AddAs(due, args);

    CLI::App* next = app.add_subcommand(
        "next",
        "Print the next firings, at most one year ahead, in time order: the local minute, "
        "a tab, the identifier, a tab, the event column of the display line.");
    AddFile(next, args);
    next->add_option("--from", args.from, "the first local minute to look at (default now)")
        ->check(kLocalMinute);
    next->add_option("--count", args.count, "how many firings, 1 to 10000 (default 10)")
        ->check(CLI::Range(1, 10000));
    AddAs(next, args);
    AddJson(next, args);

    CLI::App* create = app.add_subcommand(
        "new",
        "Create a new, empty schedule file; a group file gets a password (asked twice on "
        "the terminal). An existing file is not replaced.");
    AddFile(create, args);
    CLI::Option_group* kind = create->add_option_group("kind", "the kind of file (one of)");
    kind->add_flag("--private", args.makePrivate, "a private schedule");
    kind->add_flag("--group", args.makeGroup, "a group schedule");
    // Exactly one of --private and --group; RunNew later reads makeGroup alone to choose the kind.
    kind->require_option(1);
    AddPasswordStdin(create, args);

    DefineAdd(app, args);

    CLI::App* remove =
        app.add_subcommand("delete", "Delete the first item with the identifier ID.");
    AddFile(remove, args);
    remove->add_option("ID", args.id, "the item's identifier")
        ->required()
        ->check(CLI::Range(-32768, 32767));
    AddPasswordStdin(remove, args);
    AddAs(remove, args);

    CLI::App* convert = app.add_subcommand(
        "convert",
        "Write the schedule to OUT in the current version (2.2.0), with the same kind "
        "and password; the start times of a 2.0.0 file are converted.");
    AddFile(convert, args);
    convert->add_option("OUT", args.out, "the file to write")->required();
    AddAs(convert, args);

    // Set last, so that the commands' own help does not repeat it.
    app.footer(std::string(kSynopsis) + std::string(kNotes));

    // The first word that is no option names the command; CLI11 alone would call an unknown one
    // a missing command or an unexpected argument.
    for (int i = 1; i < argc; ++i) {
        // Only the first word not starting with '-' is checked; the loop breaks after it, so later
        // positional words such as FILE are never taken for command names.
        const std::string word = argv[i];
        if (word.empty() || word.front() == '-') {
            continue;
        }
        bool known = true;
        try {
            // get_subcommand throws OptionNotFound for a name that is no command.
            app.get_subcommand(word);
        } catch (const CLI::OptionNotFound&) {
            known = false;
        }
        if (!known) {
            std::cerr << "marvend-cli: unknown command '" << word << "'\n"
                      << UsageOf({}) << "Run \"marvend-cli --help\" for more.\n";
            return kExitUsage;
        }
        break;
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // In CLI11, help and version requests arrive as parse errors with exit code 0; app.exit
        // prints them and returns that 0.
        if (error.get_exit_code() == 0) {
            return app.exit(error);  // --help
        }
        // get_subcommands holds the commands parsed before the failure. So `add` without --time
        // prints "Usage:" and add's four synopsis lines, while a failure before any command prints
        // the whole synopsis.
        const auto chosen = app.get_subcommands();
        const std::string command = chosen.empty() ? std::string() : chosen.front()->get_name();
        std::cerr << "marvend-cli: " << error.what() << "\n"
                  << UsageOf(command) << "Run \"marvend-cli "
                  << (command.empty() ? "" : command + " ") << "--help\" for more.\n";
        return kExitUsage;
    }

    if (info->parsed()) {
        return RunInfo(FileOf(args), args.json);
    }
    if (list->parsed()) {
        // Stays empty when neither clock flag was given. --12h gives false and --24h gives true.
        std::optional<bool> use24Hour;
        if (args.use24 || args.use12) {
            use24Hour = args.use24;
        }
        return RunList(FileOf(args), use24Hour, args.json);
    }
    if (dump->parsed()) {
        return RunDump(FileOf(args));
    }
    if (due->parsed()) {
        return RunDue(FileOf(args), MinuteOf(args.at));
    }
    if (next->parsed()) {
        std::optional<CalendarTime> from;
        // `from` stays unset when --from was absent; the help text describes that default as now.
        if (!args.from.empty()) {
            from = MinuteOf(args.from);
        }
        return RunNext(FileOf(args), from, args.count, args.json);
    }
    if (create->parsed()) {
        return RunNew(args.file,
                      args.makeGroup ? ScheduleKind::GroupKind : ScheduleKind::PrivateKind,
                      SourceOf(args));
    }
    if (remove->parsed()) {
        return RunDelete(FileOf(args), args.id, SourceOf(args));
    }
    if (convert->parsed()) {
        return RunConvert(FileOf(args), args.out);
    }
    // Every other parsed command has returned above, and require_subcommand(1, 1) guarantees one
    // was parsed, so "add" is the one left. It is looked up by name because DefineAdd keeps its
    // pointer to itself.
    CLI::App* add = app.get_subcommand("add");
    return RunAdd(FileOf(args), AddArgumentsOf(args, *add), SourceOf(args));
}

}  // namespace marvend
