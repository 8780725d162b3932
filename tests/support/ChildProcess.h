#pragma once

#ifdef _WIN32
// Without the min and max macros, which would break the standard library's names after it.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace kalvent::test {

// What a child reads on its standard input: the test program's own, or a pipe the test writes to.
enum class ChildInput { Inherited, Pipe };

// A program started for an integration test, with its stdout and stderr going to files.
// Arguments are UTF-8. Killed on destruction if it still runs.
class ChildProcess {
  public:
    ChildProcess(const std::string& program, const std::vector<std::string>& args,
                 const std::filesystem::path& outputFolder, ChildInput input = ChildInput::Inherited) {
        static int serial = 0;
        const std::string stem =
            std::filesystem::path(program).filename().string() + "-" + std::to_string(++serial);
        outFile_ = outputFolder / (stem + ".out");
        errFile_ = outputFolder / (stem + ".err");
        Start(program, args, input == ChildInput::Pipe);
    }
    ~ChildProcess() {
        CloseInput();
        if (Started() && !exited_) {
            Kill();
            Wait();
        }
#ifdef _WIN32
        if (process_ != nullptr)
            ::CloseHandle(process_);
#endif
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

#ifndef _WIN32
    void Signal(int sig) const {
        ::kill(pid_, sig);
    }
    pid_t Pid() const {
        return pid_;
    }
#endif

    // Ends the child at once, without its orderly end (SIGKILL; TerminateProcess on Windows).
    void Kill() {
        if (!Started() || exited_)
            return;
#ifdef _WIN32
        ::TerminateProcess(process_, kKilledCode);
#else
        ::kill(pid_, SIGKILL);
#endif
    }

    // Writes to the child's standard input (ChildInput::Pipe); false once the child stopped reading.
    bool WriteInput(const std::string& text) {
#ifdef _WIN32
        DWORD written = 0;
        return input_ != nullptr &&
               ::WriteFile(input_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
               written == text.size();
#else
        // A child that stopped reading fails the write instead of ending the test program.
        static const bool ignoringBrokenPipes = ::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
        return ignoringBrokenPipes && input_ >= 0 &&
               ::write(input_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
#endif
    }
    // Closes the pipe to the child's standard input: the child reads its end.
    void CloseInput() {
#ifdef _WIN32
        if (input_ != nullptr)
            ::CloseHandle(input_);
        input_ = nullptr;
#else
        if (input_ >= 0)
            ::close(input_);
        input_ = -1;
#endif
    }

    // Waits for the end; returns the exit code (128 + signal for a signal on POSIX), -1 on
    // time-out.
    int Wait(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        while (Running()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return code_;
    }
    bool Running() {
        if (exited_ || !Started())
            return false;
#ifdef _WIN32
        if (::WaitForSingleObject(process_, 0) != WAIT_OBJECT_0)
            return true;
        DWORD code = 0;
        ::GetExitCodeProcess(process_, &code);
        code_ = static_cast<int>(code);
#else
        int status = 0;
        rusage usage{};
        if (::wait4(pid_, &status, WNOHANG, &usage) != pid_)
            return true;
        maxRssKb_ = usage.ru_maxrss;
        code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
#endif
        exited_ = true;
        return false;
    }

#ifndef _WIN32
    // The child's peak resident memory in KiB, known once it has exited.
    long MaxRssKb() const {
        return maxRssKb_;
    }
#endif

    std::string Stdout() const {
        return Slurp(outFile_);
    }
    std::string Stderr() const {
        return Slurp(errFile_);
    }

  private:
#ifdef _WIN32
    static constexpr UINT kKilledCode = 137;  // what a shell shows for SIGKILL

    static std::wstring Wide(const std::string& utf8) {
        if (utf8.empty())
            return {};
        const int n =
            ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(n), L'\0');
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
        return wide;
    }

    // One argument as the C runtime of the child splits its command line: quoted when it holds a
    // blank or a quote (or is empty), quotes escaped, backslashes doubled only before a quote.
    static std::wstring Quoted(const std::wstring& arg) {
        if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos)
            return arg;
        std::wstring out = L"\"";
        std::size_t backslashes = 0;
        for (wchar_t c : arg) {
            if (c == L'\\') {
                ++backslashes;
                continue;
            }
            out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
            backslashes = 0;
            out += c;
        }
        out.append(2 * backslashes, L'\\');
        out += L'"';
        return out;
    }

    static HANDLE InheritableFile(const std::filesystem::path& path, DWORD access, DWORD disposition) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        return ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             &inherit, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    }

    void Start(const std::string& program, const std::vector<std::string>& args, bool pipedInput) {
        std::wstring commandLine = Quoted(Wide(program));
        for (const auto& a : args)
            commandLine += L" " + Quoted(Wide(a));
        HANDLE out = InheritableFile(outFile_, GENERIC_WRITE, CREATE_ALWAYS);
        HANDLE err = InheritableFile(errFile_, GENERIC_WRITE, CREATE_ALWAYS);
        HANDLE in = INVALID_HANDLE_VALUE;
        if (pipedInput) {
            SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
            HANDLE writeEnd = nullptr;
            if (::CreatePipe(&in, &writeEnd, &inherit, 0)) {
                // Only the child's end is inherited: the pipe ends when this side closes it.
                ::SetHandleInformation(writeEnd, HANDLE_FLAG_INHERIT, 0);
                input_ = writeEnd;
            } else {
                in = INVALID_HANDLE_VALUE;
            }
        } else {
            in = InheritableFile("NUL", GENERIC_READ, OPEN_EXISTING);
        }
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = in;
        startup.hStdOutput = out;
        startup.hStdError = err;
        PROCESS_INFORMATION info{};
        if (out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
            ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NEW_PROCESS_GROUP,
                             nullptr, nullptr, &startup, &info)) {
            ::CloseHandle(info.hThread);
            process_ = info.hProcess;
        } else {
            // Reported as the exit code a shell gives for a program it cannot start.
            exited_ = true;
            code_ = 127;
        }
        for (HANDLE h : {in, out, err})
            if (h != INVALID_HANDLE_VALUE)
                ::CloseHandle(h);
    }
    bool Started() const {
        return process_ != nullptr;
    }

    HANDLE process_ = nullptr;
    HANDLE input_ = nullptr;
#else
    void Start(const std::string& program, const std::vector<std::string>& args, bool pipedInput) {
        // Both ends close on exec: no other child keeps the pipe open once this side closes it.
        int pipeEnds[2] = {-1, -1};
        if (pipedInput && ::pipe2(pipeEnds, O_CLOEXEC) != 0) {
            exited_ = true;
            code_ = 127;
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(program.c_str()));
            for (const auto& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            if (pipedInput && ::dup2(pipeEnds[0], STDIN_FILENO) < 0)
                _exit(126);
            if (!std::freopen(outFile_.c_str(), "w", stdout) || !std::freopen(errFile_.c_str(), "w", stderr))
                _exit(126);
            ::execv(program.c_str(), argv.data());
            _exit(127);
        }
        if (pipedInput) {
            ::close(pipeEnds[0]);
            input_ = pipeEnds[1];
        }
    }
    bool Started() const {
        return pid_ > 0;
    }

    pid_t pid_ = -1;
    int input_ = -1;
#endif

    static std::string Slurp(const std::filesystem::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    bool exited_ = false;
    int code_ = -1;
#ifndef _WIN32
    long maxRssKb_ = 0;
#endif
    std::filesystem::path outFile_, errFile_;
};

// Polls until the condition holds or the time runs out.
template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condition();
}

}  // namespace kalvent::test
