#include "installer/LanguageChoice.h"

namespace setup {

namespace {

// The languages shipped on the medium. "Dutsch" is the folder's real name on the medium.
struct Shipped {
    int code;
    const char* name;
};
constexpr Shipped kShipped[] = {{7, "German"},  {9, "English"},  {12, "French"},
                                {19, "Dutsch"}, {25, "Russian"}, {31, "Turkish"}};

const char* ShippedName(int code) {
    for (const auto& s : kShipped) {
        if (s.code == code)
            return s.name;
    }
    return nullptr;
}

}  // namespace

QString LanguageLabel(int code) {
    if (const char* name = ShippedName(code))
        return QStringLiteral("Language: ") + QLatin1String(name);
    return QStringLiteral("Language Code: 0x") + QString::number(code, 16);
}

QString LanguageFolder(int code) {
    const char* name = ShippedName(code);
    return QLatin1String(name != nullptr ? name : "English");
}

}  // namespace setup
