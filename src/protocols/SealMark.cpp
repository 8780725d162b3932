#include "protocols/SealMark.h"

#include "core/TextCodec.h"

namespace kalvent {

SealMark ProtocolSealMark(const std::filesystem::path& protocol, const std::filesystem::path& keyFile) {
    SealCheck check = CheckSealFile(protocol, keyFile);
    // The recorder seals a line right after writing it: a protocol being written may be caught in
    // between, with its newest line not yet sealed. A second look tells that from a changed file.
    if (check.state == SealState::Changed && !check.closed)
        check = CheckSealFile(protocol, keyFile);
    SealMark mark{check.state, {}};
    switch (check.state) {
        case SealState::Intact:
            mark.text = check.closed ? u"Siegel: unverändert, abgeschlossen" : u"Siegel: unverändert";
            break;
        case SealState::Changed:
            mark.text = check.line != 0 ? u"Siegel: VERÄNDERT ab Zeile " + U16(std::to_string(check.line))
                                        : u"Siegel: VERÄNDERT";
            break;
        case SealState::NotSealed:
            mark.text = u"nicht versiegelt";
            break;
    }
    return mark;
}

}  // namespace kalvent
