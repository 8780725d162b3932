// Placeholder: the language-file reader replaces this file.
#include "texts/CText.h"

namespace kalvent {

void CText::Load(const std::filesystem::path&, Operator&) {}

}  // namespace kalvent
