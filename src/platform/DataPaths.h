#pragma once

#include <filesystem>
#include <vector>

namespace kalvent {

// Every file and folder of the plant PC, built from the data root and the laboratory folder.
// On Windows with the default roots the results are the classic paths (C:\Kalvent\CFG\...).
class DataPaths {
  public:
    DataPaths() = default;
    DataPaths(std::filesystem::path root, std::filesystem::path labRoot)
        : root_(std::move(root)), lab_(std::move(labRoot)) {}

    const std::filesystem::path& Root() const { return root_; }
    const std::filesystem::path& LabRoot() const { return lab_; }

    std::filesystem::path Status() const { return root_ / "STATUS"; }
    std::filesystem::path Logs() const { return root_ / "LOGS"; }
    std::filesystem::path Cfg() const { return root_ / "CFG"; }
    std::filesystem::path SqlDatabase() const { return root_ / "SQLDatabase"; }
    std::filesystem::path ProgFiles() const { return root_ / "PROGFILES"; }
    // LOGS/E<n>, n = installation number 1..24: the batch protocols.
    std::filesystem::path ProtocolFolder(int installationNumber) const;
    // LOGS/P<n>: kept empty.
    std::filesystem::path SpareFolder(int installationNumber) const;

    std::filesystem::path SysParameterFile() const { return Cfg() / "SysParameter.dat"; }
    std::filesystem::path RelayParameterFile() const { return Cfg() / "RParameter.dat"; }
    std::filesystem::path ParameterFile() const { return Cfg() / "MParameter.dat"; }
    std::filesystem::path BatchNumberFile() const { return Cfg() / "BatchNr.dat"; }
    std::filesystem::path PassCodeFile() const { return Cfg() / "PassCodes.dat"; }
    std::filesystem::path LastStatusFile() const { return Status() / "LASTSTATUS_S"; }
    // The recorder's list of protocols whose batch has not ended (a restart continues them).
    std::filesystem::path OpenProtocolsFile() const { return Status() / "OPENPROTOCOLS"; }
    // The count of wrong login codes in a row, so a restart does not cut the login's wait short.
    std::filesystem::path LoginFailuresFile() const { return Status() / "LOGINFAILURES"; }
    std::filesystem::path LanguageFile() const { return root_ / "Language.txt"; }
    // PROGRAM<n>.PRG (4700 family) or PROGRAM<n>.PG1 (Toka 2700) in the data root.
    std::filesystem::path ProgramStore(int installationNumber, bool toka2700) const;
    std::filesystem::path LabOpenFile() const { return lab_ / "LabOpen"; }

    // The folder tree in creation order: root, STATUS, LOGS, CFG, SQLDatabase, PROGFILES, the
    // laboratory folder, then P1, E1, P2, E2, ... P24, E24. The model folders below PROGFILES are
    // the core's (PlantFolderTree), which knows the models.
    std::vector<std::filesystem::path> FolderTree() const;

  private:
    std::filesystem::path root_;
    std::filesystem::path lab_;
};

}  // namespace kalvent
