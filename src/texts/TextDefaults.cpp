// Placeholder defaults: only the sizes and the texts the foundation needs. The full German
// default tables replace this file.
#include "core/TextCodec.h"
#include "texts/CText.h"

namespace kalvent {

void FillDefaultTexts(CText::Tables& tables) {
    static const int sizes[kSectionCount] = {30,  15,  48, 100, 80,  24, 48, 32, 50, 50,
                                             50,  50,  50, 160, 20,  50, 50, 50, 50, 150,
                                             160, 160, 50, 160, 100, 20, 48, 24, 32};
    for (int s = 0; s < kSectionCount; ++s)
        tables[s].assign(sizes[s], u"...");
    auto& err = tables[static_cast<int>(Section::TxtError)];
    err[8] = U16("Kann folgende Datei nicht schreiben:");
    err[9] = U16("Kann folgende Datei nicht lesen:");
    err[10] = U16("F E H L E R");
    err[13] = U16("Kongigurationsdatei kann nicht gelesen werden !");
    err[14] = U16("M+R Parameterdatei kann nicht gelesen werden !");
    err[16] = U16("Konfigurationsdatei kann nicht geschrieben werden !");
    err[18] = U16("M+R Parameterdatei kann nicht geschrieben werden !");
}

}  // namespace kalvent
