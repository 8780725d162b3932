/*
 * Builds the PC's installation table from the controller definitions and writes it to disk.
 * PlantTableBlock turns model and reach into one entry per controller, lets DeriveEntry complete
 * it and serialises the table; WritePlantTable stores that block.
 */
#include "sim/PlantTable.h"

#include "platform/FileIo.h"

namespace kalvent {

namespace {

std::uint8_t InstallationTypeOf(SimModel model) {
    switch (model) {
        case SimModel::Toka4700:
            return 1;  // kind 0
        case SimModel::Toka4700Klima:
            return 9;  // kind 8
        case SimModel::Toka2700:
            return 17;  // kind 16
    }
    return 0;
}

}  // namespace

std::array<std::uint8_t, kSysParameterSize> PlantTableBlock(const std::vector<ControllerDef>& plant) {
    InstallationTable table;
    for (const auto& def : plant) {
        InstallationEntry entry;
        entry.installationType = InstallationTypeOf(def.model);
        entry.interfaceType = def.reach == SimReach::Gateway ? kArcnetGateway : kEthernetDirect;
        // The table counts from 0, so installation 3 fills entry 2. Should a plant name an
        // installation twice, the later definition wins.
        table.SetEntry(def.Index(), DeriveEntry(entry, def.Index()));
    }
    return table.ToBlock();
}

bool WritePlantTable(const std::vector<ControllerDef>& plant, const std::filesystem::path& file,
                     std::string& error) {
    // ec is not looked at: if the folder cannot be created, the write below fails and reports the
    // error.
    std::error_code ec;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ec);
    auto block = PlantTableBlock(plant);
    if (!WriteFileDurably(file, std::as_bytes(std::span(block)), &error)) {
        error = "cannot write " + file.string() + (error.empty() ? "" : ": " + error);
        return false;
    }
    return true;
}

}  // namespace kalvent
