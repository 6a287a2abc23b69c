// SPDX-License-Identifier: MIT
#include "cli/password_input.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

namespace marvend {

namespace {

// The terminal's settings while echo is off, so that an interrupt can give the user's terminal
// its echo back before the process ends.
int gTerminal = -1;
// The settings to put back are copied here before any handler is installed, so a signal that
// arrives at any point while echo is off finds them ready.
struct termios gSavedTerminal {};

// Installed for SIGINT, SIGTERM and SIGHUP only while echo is off. It puts the saved settings
// back, restores the default action and raises the same signal again, so the process still ends by
// that signal. A gTerminal of -1 means there is nothing to put back.
void RestoreTerminalAndDie(int signal) {
    if (gTerminal >= 0) {
        ::tcsetattr(gTerminal, TCSAFLUSH, &gSavedTerminal);
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// Drops every trailing '\n' and '\r', so "secret\r\n" becomes "secret"; line ends inside the text
// are kept.
std::string StripLineEnd(std::string line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    return line;
}

// write may take fewer bytes than asked, so the loop goes on from where it stopped and retries on
// EINTR. Any other error or a zero-byte write ends it quietly, and part of the text may then be
// missing.
void WriteAll(int fd, const char* text) {
    std::size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t written = ::write(fd, text, left);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        text += written;
        left -= static_cast<std::size_t>(written);
    }
}

std::optional<std::string> ReadFromTerminal(const char* prompt, std::string& message) {
    // The controlling terminal is opened directly, so the prompt and the typing use it even when
    // standard input and output are redirected.
    const int tty = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (tty < 0) {
        message = "There is no terminal to ask for the password on; give it with --password-stdin";
        return std::nullopt;
    }
    struct termios saved {};
    // When the settings cannot be read, the password is still read, but with echo left on and no
    // handlers installed.
    const bool canHideEcho = ::tcgetattr(tty, &saved) == 0;
    struct sigaction restore {};
    struct sigaction oldInt {};
    struct sigaction oldTerm {};
    struct sigaction oldHup {};
    if (canHideEcho) {
        gTerminal = tty;
        gSavedTerminal = saved;
        restore.sa_handler = RestoreTerminalAndDie;
        ::sigemptyset(&restore.sa_mask);
        ::sigaction(SIGINT, &restore, &oldInt);
        ::sigaction(SIGTERM, &restore, &oldTerm);
        ::sigaction(SIGHUP, &restore, &oldHup);
        struct termios quiet = saved;
        // Only the echo flags are cleared. Canonical mode stays, so read returns once a line is
        // entered. ECHONL is cleared too, so even the final newline is not shown.
        quiet.c_lflag &= static_cast<tcflag_t>(~(ECHO | ECHOE | ECHOK | ECHONL));
        ::tcsetattr(tty, TCSAFLUSH, &quiet);
    }
    WriteAll(tty, prompt);
    std::string line;
    bool ended = false;
    char c = 0;
    for (;;) {
        // One byte at a time, so reading stops exactly at the first newline.
        const ssize_t got = ::read(tty, &c, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0 || c == '\n') {
            // ended is true only for a line closed by Enter; end of file or an error leaves it
            // false.
            ended = got > 0;
            break;
        }
        line.push_back(c);
    }
    // The old settings and handlers go back before gTerminal is cleared, so a late signal still
    // finds the settings it needs.
    if (canHideEcho) {
        ::tcsetattr(tty, TCSAFLUSH, &saved);
        ::sigaction(SIGINT, &oldInt, nullptr);
        ::sigaction(SIGTERM, &oldTerm, nullptr);
        ::sigaction(SIGHUP, &oldHup, nullptr);
        gTerminal = -1;
    }
    // The user's Enter was not echoed, so this newline moves the cursor off the prompt line.
    WriteAll(tty, "\n");
    ::close(tty);
    // Only end of file with nothing typed fails. Text cut off by end of file is still returned,
    // and a bare Enter gives an empty password.
    if (!ended && line.empty()) {
        message = "No password was typed";
        return std::nullopt;
    }
    return StripLineEnd(std::move(line));
}

}  // namespace

std::optional<std::string> ReadPassword(PasswordSource source, const char* prompt,
                                        std::string& message) {
    if (source == PasswordSource::Terminal) {
        return ReadFromTerminal(prompt, message);
    }
    std::string line;
    // Only a stream error counts as a failure. Empty standard input leaves line empty, so an empty
    // password is returned rather than none.
    if (!std::getline(std::cin, line) && std::cin.bad()) {
        message = "Cannot read the password from standard input";
        return std::nullopt;
    }
    return StripLineEnd(std::move(line));
}

}  // namespace marvend
