#pragma once

#include <QString>

namespace setup {

// The dialog's language line for a primary language code ("Language: French", or the code in
// hexadecimal for a language without a file of its own).
QString LanguageLabel(int code);

// The folder below <data root>/Language whose Language.txt is placed for the code; English for
// every language without a folder of its own.
QString LanguageFolder(int code);

}  // namespace setup
