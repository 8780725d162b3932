/*
 * Reads one line from standard input and, on a terminal, prompts for it and turns echo off for
 * that one read. ReadHiddenLine chooses the path: piped input goes straight to ReadLine with no
 * prompt, while on a terminal an EchoOff object lives in an inner block around the same ReadLine.
 * Its destructor therefore restores the saved mode before the closing newline is written and
 * before the result is returned.
 */
#include "platform/HiddenInput.h"

#include <cstdio>
#include <iostream>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace kalvent {

namespace {

// Turns the terminal's echo off for as long as it lives; a terminal it cannot change is left
// as it is.
class EchoOff {
  public:
    EchoOff() {
#ifdef _WIN32
        console_ = ::GetStdHandle(STD_INPUT_HANDLE);
        changed_ = ::GetConsoleMode(console_, &saved_) &&
                   ::SetConsoleMode(console_, saved_ & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
#else
        if (::tcgetattr(STDIN_FILENO, &saved_) == 0) {
            termios quiet = saved_;
            quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            changed_ = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
        }
#endif
    }
    ~EchoOff() {
        // Set only when the mode was both read and changed; otherwise saved_ may hold nothing
        // worth restoring.
        if (!changed_)
            return;
#ifdef _WIN32
        ::SetConsoleMode(console_, saved_);
#else
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
#endif
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

  private:
    bool changed_ = false;
#ifdef _WIN32
    HANDLE console_ = nullptr;
    DWORD saved_ = 0;
#else
    termios saved_{};
#endif
};

std::optional<std::string> ReadLine() {
    std::string line;
    if (!std::getline(std::cin, line))
        return std::nullopt;
    // getline removes only the '\n', so a line ended by CR LF would otherwise keep the '\r' as
    // part of its value.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

}  // namespace

bool StandardInputIsTerminal() {
#ifdef _WIN32
    return ::_isatty(::_fileno(stdin)) != 0;
#else
    return ::isatty(STDIN_FILENO) != 0;
#endif
}

std::optional<std::string> ReadHiddenLine(const char* prompt) {
    if (!StandardInputIsTerminal())
        return ReadLine();
    std::fputs(prompt, stderr);
    std::fflush(stderr);
    std::optional<std::string> line;
    {
        EchoOff quiet;
        line = ReadLine();
    }
    // The Return typed was not echoed either.
    std::fputs("\n", stderr);
    return line;
}

}  // namespace kalvent
