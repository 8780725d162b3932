/*
 * Asks VerifyProtocolFile for the verdict on one protocol and puts it into the German words shown
 * beside the file, keeping the state along with them.
 */
#include "protocols/SealMark.h"

#include "core/TextCodec.h"

namespace kalvent {

SealMark ProtocolSealMark(const std::filesystem::path& protocol, const DataPaths& paths,
                          const JournalCloses& closes) {
    const ProtocolVerdict verdict = VerifyProtocolFile(protocol, paths, closes);
    SealMark mark{verdict.state, {}};
    switch (verdict.state) {
        case ProtocolVerdictState::Intact:
            // The word "abgeschlossen" depends on verdict.closed; an intact protocol that is not
            // closed is called unchanged and nothing more.
            mark.text = verdict.closed ? u"Siegel: unverändert, abgeschlossen" : u"Siegel: unverändert";
            break;
        case ProtocolVerdictState::Changed:
            mark.text = verdict.line != 0 ? u"Siegel: VERÄNDERT ab Zeile " + U16(std::to_string(verdict.line))
                                          : u"Siegel: VERÄNDERT";
            break;
        case ProtocolVerdictState::Unfinished:
            mark.text = u"Siegel: nicht abgeschlossen, das Ende kann fehlen (ab Zeile " +
                        U16(std::to_string(verdict.line)) + u")";
            break;
        case ProtocolVerdictState::NotSealed:
            mark.text = u"nicht versiegelt";
            break;
    }
    return mark;
}

}  // namespace kalvent
