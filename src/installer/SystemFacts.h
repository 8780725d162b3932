#pragma once

#include <string>
#include <vector>

// What the launcher asks of the operating system. The only file of the launcher that knows which
// system it runs on; every answer has a Windows form and the nearest equivalent elsewhere.
namespace setup {

// The label's version text: on Windows the release name from the version query, elsewhere the
// kernel's name and release, then "  64 bit" or "  32 bit".
std::string VersionText();

// The primary language code (Windows numbering: 7 German, 9 English, 12 French ...) of the user
// interface: on Windows the user's default UI language, elsewhere the locale's language.
int UiLanguageCode();

// The data root when none is given: C:\Kalvent on Windows, elsewhere $HOME/Kalvent as for the
// application.
std::string DefaultDataRoot();

// The command line as UTF-8 strings, the program name first (on Windows from the wide command
// line, so folder names outside the code page survive).
std::vector<std::string> Arguments(int argc, char** argv);

// The release names of the Windows versions the launcher knows, followed by one blank; empty for
// any other version.
std::string WindowsVersionName(unsigned major, unsigned minor, unsigned build);

// A locale name such as "fr_CH.UTF-8" mapped to the Windows primary language code; "C", "POSIX"
// and an empty name count as English, an unknown language as 0 (neutral).
int LanguageCodeOfLocale(const std::string& locale);

}  // namespace setup
