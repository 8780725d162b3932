#pragma once

#include <QString>
#include <optional>
#include <span>

#include "core/ModelFamily.h"

class QWidget;

namespace kalvent {

class AlarmService;
class Context;
class GuiLinkEvents;
class PageSheet;
class TextStore;
struct ProgramDesk;

// What the pages of a sheet are built from.
struct PageInputs {
    Context& ctx;
    GuiLinkEvents& events;
    ProgramDesk& desk;
    // The sheet the page goes on: pages that list installations follow its InstallationsChanged.
    PageSheet& sheet;
    // The plant's alarms; null where the program runs none.
    AlarmService* alarms = nullptr;
};

// A page of the main window's sheets: where it goes, the text of its tab and how it is built. The
// rows of a sheet are in the order of its tabs.
struct PageRow {
    using Caption = QString (*)(const TextStore& t);
    using Factory = QWidget* (*)(const PageInputs& in, std::optional<ModelFamily> family);

    int sheet;  // 1..3 the model sheets, 4 the system sheet
    // The model whose controllers the page serves; none on the system sheet.
    std::optional<ModelFamily> family;
    Caption tabText;
    Factory make;
};

// Every page of the four sheets.
std::span<const PageRow> PageTable();

}  // namespace kalvent
