/*
 * Holds the constant table from which a property sheet builds its tabs, with the small functions
 * its rows point to. The constructor of PageSheet walks the rows, keeps those with its own sheet
 * number and calls each one's factory and caption function. The order of the rows is therefore the
 * order of the tabs, and code that picks tabs by index, such as PageTour, depends on it. The rows
 * hold only constants and function pointers, so no page exists until a sheet asks for it.
 */
#include "shell/gui/PageTable.h"

#include "gui/QtText.h"
#include "parameters/gui/IoPage.h"
#include "parameters/gui/ParameterPage.h"
#include "parameters/gui/RelayPage.h"
#include "programs/gui/ProgramPage.h"
#include "protocols/gui/ProtocolPage.h"
#include "shell/gui/PageSheet.h"
#include "system/gui/AlarmPage.h"
#include "system/gui/DatabasePage.h"
#include "system/gui/JournalPage.h"
#include "system/gui/SystemPage.h"
#include "texts/TabTexts.h"

namespace kalvent {

namespace {

using Family = std::optional<ModelFamily>;

// A page that lists the installations of its model fills the list again at every change of the
// installation table.
template <class Page>
QWidget* FollowingInstallations(Page* page, const PageInputs& in) {
    // The page is the receiver, so Qt drops the connection when the page is destroyed.
    QObject::connect(&in.sheet, &PageSheet::InstallationsChanged, page, &Page::Refill);
    return page;
}

// value() throws std::bad_optional_access on a row without a model, so this factory and the other
// model pages fit only rows that name one. The page is made without a parent; addTab hands it to
// the sheet.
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

// The family stays unread here and in the other system pages: their rows carry std::nullopt, on
// which value() would throw.
QWidget* System(const PageInputs& in, Family) {
    return new SystemPage(in.ctx, in.events);
}

QWidget* Journal(const PageInputs& in, Family) {
    return new JournalPage(in.ctx);
}

QWidget* Database(const PageInputs& in, Family) {
    return new DatabasePage(in.ctx);
}

QWidget* Alarms(const PageInputs& in, Family) {
    return new AlarmPage(in.ctx, in.alarms);
}

// The caption of a tab of model sheet 1..3, and of the system sheet.
template <int sheet, TabText tab>
QString SheetTab(const TextStore& t) {
    // Sheet and tab are template arguments because Caption is a plain function pointer and can't
    // carry captured values; each row gets its own instantiation.
    return Tx(t, ModelSheetTab(sheet, tab));
}
template <TabText tab>
QString SystemTab(const TextStore& t) {
    return Tx(t, tab);
}

using enum ModelFamily;

// The language file names eight tabs per model sheet and four on the system sheet; the tabs
// without a page are not shown.
constexpr PageRow kPages[] = {
    {1, Toka4700, SheetTab<1, TabText::Programs>, Programs},
    {1, Toka4700, SheetTab<1, TabText::Protocols>, Protocols},
    {1, Toka4700, SheetTab<1, TabText::RelayParameters>, Relays},
    {1, Toka4700, SheetTab<1, TabText::InstallationParameters>, InstallationParameters},
    {1, Toka4700, SheetTab<1, TabText::CalibrationParameters>, CalibrationParameters},
    {1, Toka4700, SheetTab<1, TabText::InputsAndOutputs>, InputsOutputs},
    {2, Toka4700Klima, SheetTab<2, TabText::Programs>, Programs},
    {2, Toka4700Klima, SheetTab<2, TabText::Protocols>, Protocols},
    {2, Toka4700Klima, SheetTab<2, TabText::RelayParameters>, Relays},
    {2, Toka4700Klima, SheetTab<2, TabText::InstallationParameters>, InstallationParameters},
    {2, Toka4700Klima, SheetTab<2, TabText::CalibrationParameters>, CalibrationParameters},
    {2, Toka4700Klima, SheetTab<2, TabText::InputsAndOutputs>, InputsOutputs},
    {3, Toka2700, SheetTab<3, TabText::Programs>, Programs},
    {3, Toka2700, SheetTab<3, TabText::Protocols>, Protocols},
    {3, Toka2700, SheetTab<3, TabText::RelayParameters>, Relays},
    {3, Toka2700, SheetTab<3, TabText::InstallationParameters>, InstallationParameters},
    {3, Toka2700, SheetTab<3, TabText::CalibrationParameters>, CalibrationParameters},
    {3, Toka2700, SheetTab<3, TabText::InputsAndOutputs>, InputsOutputs},
    {4, std::nullopt, SystemTab<TabText::InstallationSetup>, System},
    {4, std::nullopt,
     [](const TextStore& t) {
         // Without captures the lambda converts to Caption. It is written out because this caption
         // passes through SystemTabCaption with a German word of its own.
         return ToQString(SystemTabCaption(t.Get(TabText::Events), TabText::Events, u"Ereignisse"));
     },
     Journal},
    {4, std::nullopt, SystemTab<TabText::DatabaseSetup>, Database},
    {4, std::nullopt,
     [](const TextStore& t) {
         return ToQString(SystemTabCaption(t.Get(TabText::Alarms), TabText::Alarms, u"Alarme"));
     },
     Alarms},
};

}  // namespace

// The span points into kPages, which has static storage, so it stays valid for the whole run.
std::span<const PageRow> PageTable() {
    return kPages;
}

}  // namespace kalvent
