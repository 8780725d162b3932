/*
 * Both installing choices share the same four steps and differ only in the first program; Leave
 * yields an empty list, so nothing is run for it.
 */
#include "installer/SetupPlan.h"

namespace setup {

std::vector<SetupStep> StepsFor(Choice choice) {
    if (choice == Choice::Leave)
        return {};
    const QString first =
        choice == Choice::Install ? QStringLiteral("Std/Setup.exe") : QStringLiteral("Sql/Setup.exe");
    return {{SetupStep::Kind::Program, first},
            {SetupStep::Kind::LanguageFile, {}},
            {SetupStep::Kind::Program, QStringLiteral("Common/Setup1.exe")},
            {SetupStep::Kind::Program, QStringLiteral("Common/Setup2.exe")}};
}

}  // namespace setup
