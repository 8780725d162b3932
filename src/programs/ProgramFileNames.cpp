/*
 * Derives the file names of each controller model: the extension, the default file in the model's
 * folder, and the test for names that are reserved for program stores.
 */
#include "programs/ProgramFileNames.h"

#include "core/ProgramFolders.h"
#include "core/TextCodec.h"
#include "texts/TextStore.h"

namespace kalvent {

std::u16string ProgramFileExtension(ModelFamily family) {
    switch (family) {
        case ModelFamily::Toka4700:
            return u".PRG";
        case ModelFamily::Toka4700Klima:
            return u".PRGk";
        case ModelFamily::Toka2700:
            return u".PG1";
    }
    // Reached only with a value outside the enumeration.
    return u".PRG";
}

std::filesystem::path DefaultProgramFile(const DataPaths& paths, ModelFamily family) {
    return ProgramFolder(paths, family) / ToUtf8(u"$$$$$$" + ProgramFileExtension(family));
}

bool IsReservedProgramFileName(ModelFamily family, std::u16string_view fileName) {
    if (family == ModelFamily::Toka4700Klima)
        return false;
    bool toka2700 = family == ModelFamily::Toka2700;
    std::u16string upper(fileName);
    // Folds a to z only; other letters are compared as they are. "program3.prg" thus matches the
    // third store name of the Toka 4700.
    for (char16_t& c : upper) {
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
    }
    // The store numbers start at 1, and the count depends on the model.
    int count = toka2700 ? 16 : 24;
    for (int n = 1; n <= count; ++n) {
        if (upper == TextStore::ProgramStoreName(n, toka2700))
            return true;
    }
    return false;
}

}  // namespace kalvent
