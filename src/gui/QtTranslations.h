#pragma once

#include <string>

namespace kalvent {

// Loads the toolkit's own texts (standard buttons such as Yes/No/OK/Cancel, the colour and print
// dialogs) for a language tag of the text store ("de", "en_GB", ...), so that they speak the
// language of the program's texts. Replaces the texts an earlier call loaded. English needs no
// file; for another language without an installed catalogue the English texts stay and the
// result is false.
bool InstallQtTranslations(const std::string& language);

}  // namespace kalvent
