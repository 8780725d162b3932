/*
 * Tells the launcher about its surroundings: the system's version and word size, the user's
 * language, the default data root and the program arguments. The two mapping functions at the top
 * need no system call and are built on every platform. The functions below them exist once for
 * Windows and once for other systems with the same signatures, so a changed signature must be
 * changed in both branches.
 */
#include "installer/SystemFacts.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

#ifdef _WIN32
// windows.h first: the other Windows headers build on its types.
#include <windows.h>

#include <shellapi.h>
#else
#include <sys/utsname.h>
#endif

namespace setup {

namespace {

// ISO 639 language codes and the primary language codes Windows gives the same languages.
constexpr std::pair<const char*, int> kLanguageCodes[] = {
    {"ar", 0x01}, {"bg", 0x02}, {"ca", 0x03}, {"zh", 0x04}, {"cs", 0x05}, {"da", 0x06}, {"de", 0x07},
    {"el", 0x08}, {"en", 0x09}, {"es", 0x0a}, {"fi", 0x0b}, {"fr", 0x0c}, {"he", 0x0d}, {"hu", 0x0e},
    {"is", 0x0f}, {"it", 0x10}, {"ja", 0x11}, {"ko", 0x12}, {"nl", 0x13}, {"nb", 0x14}, {"nn", 0x14},
    {"no", 0x14}, {"pl", 0x15}, {"pt", 0x16}, {"rm", 0x17}, {"ro", 0x18}, {"ru", 0x19}, {"hr", 0x1a},
    {"sr", 0x1a}, {"bs", 0x1a}, {"sk", 0x1b}, {"sq", 0x1c}, {"sv", 0x1d}, {"th", 0x1e}, {"tr", 0x1f},
    {"ur", 0x20}, {"id", 0x21}, {"uk", 0x22}, {"be", 0x23}, {"sl", 0x24}, {"et", 0x25}, {"lv", 0x26},
    {"lt", 0x27}, {"fa", 0x29}, {"vi", 0x2a}, {"hy", 0x2b}, {"az", 0x2c}, {"eu", 0x2d}, {"mk", 0x2f},
};

constexpr int kEnglish = 0x09;

}  // namespace

std::string WindowsVersionName(unsigned major, unsigned minor, unsigned build) {
    // Windows 11 still reports major version 10, so the build number tells them apart: 22000 and
    // up is 11. Versions not listed give an empty name.
    if (major >= 10)
        return build >= 22000 ? "Windows 11 " : "Windows 10 ";
    if (major == 6) {
        switch (minor) {
            case 0:
                return "Windows Vista ";
            case 1:
                return "Windows 7 ";
            case 2:
                return "Windows 8 ";
            case 3:
                return "Windows 8.1 ";
            default:
                return "";
        }
    }
    if (major == 5) {
        switch (minor) {
            case 0:
                return "Windows 2000 ";
            case 1:
                return "Windows XP ";
            case 2:
                return "Windows Server 2003 ";
            default:
                return "";
        }
    }
    return major <= 4 ? "Windows NT " : "";
}

// "de_DE.UTF-8" is cut at the underscore to "de" and gives 7; a name without a separator is kept
// whole. The C and POSIX locales count as English, but a language missing from the table gives 0,
// for which LanguageFolder() picks the English folder.
int LanguageCodeOfLocale(const std::string& locale) {
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C."))
        return kEnglish;
    std::string language = locale.substr(0, locale.find_first_of("_.@-"));
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [name, code] : kLanguageCodes) {
        if (language == name)
            return code;
    }
    return 0;
}

#ifdef _WIN32

namespace {

std::string Utf8(const wchar_t* text) {
    int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    // The size includes the closing zero, so 0 means failure and 1 an empty text; both give an
    // empty string.
    if (size <= 1)
        return {};
    std::string out(static_cast<std::size_t>(size - 1), '\0');
    // The closing zero lands on the string's own terminator, which may be overwritten with zero.
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

// A 64-bit launcher runs on 64-bit Windows by itself; a 32-bit one asks whether it runs under
// the 32-bit layer of a 64-bit system.
bool SixtyFourBitWindows() {
#ifdef _WIN64
    return true;
#else
    BOOL wow64 = FALSE;
    return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
#endif
}

}  // namespace

std::string VersionText() {
    OSVERSIONINFOEXW extended{};
    extended.dwOSVersionInfoSize = sizeof(extended);
    DWORD platform = 0, major = 0, minor = 0, build = 0;
    if (GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&extended))) {
        platform = extended.dwPlatformId;
        major = extended.dwMajorVersion;
        minor = extended.dwMinorVersion;
        build = extended.dwBuildNumber;
    } else {
        // The shorter structure is tried when the extended one is refused. If both fail, platform
        // stays 0 and the text has no system name, rather than "Windows NT " for major version 0.
        OSVERSIONINFOW basic{};
        basic.dwOSVersionInfoSize = sizeof(basic);
        if (GetVersionExW(&basic)) {
            platform = basic.dwPlatformId;
            major = basic.dwMajorVersion;
            minor = basic.dwMinorVersion;
            build = basic.dwBuildNumber;
        }
    }
    std::string text = platform == VER_PLATFORM_WIN32_NT ? WindowsVersionName(major, minor, build) : "";
    return text + (SixtyFourBitWindows() ? "  64 bit" : "  32 bit");
}

int UiLanguageCode() {
    // The low byte holds the primary language: 0x0407 and 0x0c07, two kinds of German, both give
    // 7.
    return GetUserDefaultUILanguage() & 0xff;
}

std::string DefaultDataRoot() {
    return "C:\\Kalvent";
}

std::vector<std::string> Arguments(int argc, char** argv) {
    int count = 0;
    // Read from the wide command line, so that characters outside the process's code page survive;
    // argv serves only if the split fails.
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr)
        return {argv, argv + argc};
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        out.push_back(Utf8(wide[i]));
    // The pointers and their strings are one block, freed by this one call.
    LocalFree(wide);
    return out;
}

#else

std::string VersionText() {
    utsname name{};
    if (uname(&name) != 0)
        return "  32 bit";
    std::string machine = name.machine;
    // "x86_64" and "aarch64" contain "64"; s390x is a 64-bit machine whose name does not.
    bool wide = machine.find("64") != std::string::npos || machine == "s390x";
    return std::string(name.sysname) + " " + name.release + " " + (wide ? "  64 bit" : "  32 bit");
}

int UiLanguageCode() {
    // The locale variables in the order the C library consults them for messages.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // An empty variable counts as unset. The first filled one decides even if its language is
        // unknown, so later variables are not tried.
        if (value != nullptr && *value != '\0')
            return LanguageCodeOfLocale(value);
    }
    return kEnglish;
}

std::string DefaultDataRoot() {
    const char* home = std::getenv("HOME");
    // Without a home folder the path is relative, and ResolveSettings() makes it absolute when it
    // is used as the default.
    return std::string(home != nullptr && *home != '\0' ? home : ".") + "/Kalvent";
}

std::vector<std::string> Arguments(int argc, char** argv) {
    return {argv, argv + argc};
}

#endif

}  // namespace setup
