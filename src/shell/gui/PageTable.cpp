#include "shell/gui/PageTable.h"

#include "gui/QtText.h"
#include "journal/JournalView.h"
#include "parameters/gui/IoPage.h"
#include "parameters/gui/ParameterPage.h"
#include "parameters/gui/RelayPage.h"
#include "programs/gui/ProgramPage.h"
#include "protocols/gui/ProtocolPage.h"
#include "shell/gui/PageSheet.h"
#include "system/gui/DatabasePage.h"
#include "system/gui/JournalPage.h"
#include "system/gui/SystemPage.h"

namespace kalvent {

namespace {

using Family = std::optional<ModelFamily>;

// A page that lists the installations of its model fills the list again at every change of the
// installation table.
template <class Page>
QWidget* FollowingInstallations(Page* page, const PageInputs& in) {
    QObject::connect(&in.sheet, &PageSheet::InstallationsChanged, page, &Page::Refill);
    return page;
}

QWidget* Programs(const PageInputs& in, Family family) {
    return new ProgramPage(in.ctx, in.desk, family.value());
}

QWidget* Protocols(const PageInputs& in, Family family) {
    return new ProtocolPage(in.ctx, family.value());
}

QWidget* Relays(const PageInputs& in, Family family) {
    return FollowingInstallations(new RelayPage(in.ctx, in.events, family.value()), in);
}

QWidget* InstallationParameters(const PageInputs& in, Family family) {
    return FollowingInstallations(
        new ParameterPage(in.ctx, in.events, family.value(), ParameterSet::Installation), in);
}

QWidget* CalibrationParameters(const PageInputs& in, Family family) {
    return FollowingInstallations(
        new ParameterPage(in.ctx, in.events, family.value(), ParameterSet::Calibration), in);
}

QWidget* InputsOutputs(const PageInputs& in, Family family) {
    return FollowingInstallations(new IoPage(in.ctx, in.events, family.value()), in);
}

QWidget* System(const PageInputs& in, Family) {
    return new SystemPage(in.ctx, in.events);
}

QWidget* Journal(const PageInputs& in, Family) {
    return new JournalPage(in.ctx);
}

QWidget* Database(const PageInputs& in, Family) {
    return new DatabasePage(in.ctx);
}

using enum ModelFamily;

// The language file names eight tabs per model sheet and four on the system sheet; the tabs
// without a page are not shown.
constexpr PageRow kPages[] = {
    {1, Toka4700, [](const TextStore& t) { return Tx(t, Section::TxtTab, 0); }, Programs},
    {1, Toka4700, [](const TextStore& t) { return Tx(t, Section::TxtTab, 1); }, Protocols},
    {1, Toka4700, [](const TextStore& t) { return Tx(t, Section::TxtTab, 2); }, Relays},
    {1, Toka4700, [](const TextStore& t) { return Tx(t, Section::TxtTab, 3); }, InstallationParameters},
    {1, Toka4700, [](const TextStore& t) { return Tx(t, Section::TxtTab, 4); }, CalibrationParameters},
    {1, Toka4700, [](const TextStore& t) { return Tx(t, Section::TxtTab, 5); }, InputsOutputs},
    {2, Toka4700Klima, [](const TextStore& t) { return Tx(t, Section::TxtTab, 8); }, Programs},
    {2, Toka4700Klima, [](const TextStore& t) { return Tx(t, Section::TxtTab, 9); }, Protocols},
    {2, Toka4700Klima, [](const TextStore& t) { return Tx(t, Section::TxtTab, 10); }, Relays},
    {2, Toka4700Klima, [](const TextStore& t) { return Tx(t, Section::TxtTab, 11); }, InstallationParameters},
    {2, Toka4700Klima, [](const TextStore& t) { return Tx(t, Section::TxtTab, 12); }, CalibrationParameters},
    {2, Toka4700Klima, [](const TextStore& t) { return Tx(t, Section::TxtTab, 13); }, InputsOutputs},
    {3, Toka2700, [](const TextStore& t) { return Tx(t, Section::TxtTab, 16); }, Programs},
    {3, Toka2700, [](const TextStore& t) { return Tx(t, Section::TxtTab, 17); }, Protocols},
    {3, Toka2700, [](const TextStore& t) { return Tx(t, Section::TxtTab, 18); }, Relays},
    {3, Toka2700, [](const TextStore& t) { return Tx(t, Section::TxtTab, 19); }, InstallationParameters},
    {3, Toka2700, [](const TextStore& t) { return Tx(t, Section::TxtTab, 20); }, CalibrationParameters},
    {3, Toka2700, [](const TextStore& t) { return Tx(t, Section::TxtTab, 21); }, InputsOutputs},
    {4, std::nullopt, [](const TextStore& t) { return Tx(t, Section::TxtTab, 24); }, System},
    {4, std::nullopt,
     [](const TextStore& t) { return ToQString(JournalPageTitle(t.Get(Section::TxtTab, 25))); }, Journal},
    {4, std::nullopt, [](const TextStore& t) { return Tx(t, Section::TxtTab, 26); }, Database},
};

}  // namespace

std::span<const PageRow> PageTable() {
    return kPages;
}

}  // namespace kalvent
