#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "plant/Context.h"
#include "programs/ProgramDesk.h"
#include "programs/ProgramPageImage.h"
#include "programs/ProgramPageModel.h"
#include "programs/ShownProgram.h"
#include "programs/StepRows.h"
#include "programs/StepTexts.h"
#include "texts/MainTexts.h"

namespace kalvent {

// The controls whose state the page keeps. The six number fields and the five option lists form
// the edit row below the step list.
enum class PageControl : int {
    StepNumber,
    Chamber,
    Humidity,
    Core,
    Hours,
    Minutes,
    DeltaTemp,
    Function,
    Advance,
    HumidityMode,
    DeltaMode,
    Shower,
    Apply,
    Save,
    ProgramList,
    FileName,
    Count
};
inline constexpr int kEditFields = 6;   // Chamber .. DeltaTemp
inline constexpr int kOptionLists = 5;  // Function .. Shower
inline constexpr int kMostStepsShown = 99;

struct PageInstallation {
    std::u16string text;
    int group = 0;
    int installation = 0;  // 0..23
};

// What the context menu of the step list offers.
struct StepMenu {
    bool open = false;
    bool insert = false;
    bool remove = false;
};

// The program editor page of one controller model without its widgets: the state of every
// control (texts, selections, enabled) and what each event does to it, to the image and to the
// program files. Messages and questions go to the operator. The widget class feeds events in and
// mirrors the state out; the revision counters tell it which lists to rebuild.
class ProgramPageState {
  public:
    ProgramPageState(Context& ctx, ProgramDesk& desk, ModelFamily family);

    // First display.
    void Initialise();
    bool Initialised() const { return initialised_; }

    // Events.
    void SelectInstallation(int entry);
    void SelectProgram(int index);
    // row -1: nothing selected.
    void SelectRow(int row, bool rightClick);
    void SelectFunction(int index);
    // list 1..4: advance, humidity mode, delta mode, shower.
    void SelectOption(int list, int index);
    // field 0..5: chamber, %RF, core, hours, minutes, D-Temp. False after a refusal.
    bool SetField(int field, std::u16string text);
    bool Apply();
    // Consumes the right click: the menu opens once per right click on a row.
    StepMenu ContextMenu();
    void InsertStep();
    void DeleteStep();
    void ProgramNameTyped();
    void ProgramNameLeft(std::u16string_view text);
    void DeleteProgram();
    void InitialiseFile();
    void TypeFileName(std::u16string text);
    // The file list is about to open: a pending change saved (under the name typed), then the
    // list refreshed. The name in the field stays as typed.
    void OpenFileList();
    void OpenFile(std::u16string_view name);
    // True when the file was written. Whatever stops the write (a refused field, no usable name,
    // a reserved name, "Nein" to overwriting, a failed write) keeps the edits, the name typed and
    // the modified mark, and puts the focus where the operator can go on.
    bool Save();
    // The operator leaves the page: a pending change is saved first. False when it was not
    // written: the page stays, with its edits.
    bool Leave();
    // The page holds a change not yet written: an edit of the image or a new file name.
    bool Modified() const { return modified_; }
    // False (after the refusal) below the level that may transfer.
    bool UpDownAllowed();
    // A transfer filled the image: the program list and steps show it again.
    void RefreshAfterUpload();
    // The temperature unit changed: the rows show the new unit, and an open edit row (typed in
    // the old one) is closed so that it cannot be stored in the wrong unit.
    void UnitChanged();

    // State.
    const ProgramPageModel& Model() const { return model_; }
    const std::vector<StepRow>& Rows() const { return rows_; }
    int SelectedRow() const { return selectedRow_; }
    // Row drawn marked after an insert, -1 for none.
    int MarkedRow() const { return rowMarked_ ? markedRow_ : -1; }
    bool RowOpen() const { return rowOpen_ != 0; }
    const std::vector<PageInstallation>& Installations() const { return installations_; }
    int InstallationEntry() const { return installationEntry_; }
    int PageInstallationIndex() const { return pageInstallation_; }
    int Group() const { return group_; }
    std::vector<std::u16string> ProgramEntries();
    int SelectedProgramIndex() const { return selectedProgramIndex_; }
    std::u16string ProgramName();
    const std::u16string& ProgramNumberText() const { return programNumber_; }
    // list 0..4: function, advance, humidity mode, delta mode, shower.
    std::vector<std::u16string> OptionEntries(int list) const;
    int OptionIndex(int list) const { return options_[static_cast<std::size_t>(list)]; }
    std::u16string OptionText(int list) const;
    const std::u16string& FieldText(int field) const { return fields_[static_cast<std::size_t>(field)]; }
    const std::u16string& StepNumberText() const { return stepNumber_; }
    bool Enabled(PageControl control) const { return enabled_[static_cast<std::size_t>(control)]; }
    const std::u16string& FileNameText() const { return fileName_; }
    const std::vector<std::u16string>& FileEntries() const { return fileEntries_; }
    bool ReservedFile() const { return reservedFile_ != 0; }
    int FieldLimit(int field) const;
    std::filesystem::path CurrentFile() const;
    // The control that should take the focus, once.
    std::optional<PageControl> TakeFocus();
    ShownProgram Shown();

    // Bumped whenever the step rows, the program list or the option lists are rebuilt.
    std::uint64_t rowsRevision = 0;
    std::uint64_t programsRevision = 0;
    std::uint64_t optionsRevision = 0;
    std::uint64_t filesRevision = 0;

  private:
    StepTexts Texts() const;
    TemperatureUnit Unit() const;
    int InstallationType() const;
    void ShowSteps();
    void FillPrograms();
    void FillOptions();
    void FillInstallations();
    void FillFileEntries();
    void ShowCurrentFileName();
    void ClearEditRow();
    void EnableEditRow(bool on);
    void CopyRowToEditRow(const StepRow& row);
    StepRow EditRowToRow() const;
    bool CheckAllFields();
    bool CheckField(int field);
    void Renumber();
    void SetEnabled(PageControl control, bool on) { enabled_[static_cast<std::size_t>(control)] = on; }
    // A new file name typed: saving would write it.
    void Changed();
    // The image changed: it differs from every file until it is written.
    void ImageChanged();
    void SetModified(bool on);
    // Saving cannot go on: the mark stays and the operator is sent to the file name.
    bool NotWritten();
    void ShowProgramAgain(int program);
    void SetCurrentFile(const std::filesystem::path& path);
    std::u16string Main(MainText entry) const;

    Context& ctx_;
    ProgramDesk& desk_;
    const ProgramPageModel& model_;
    ProgramPageImage image_;
    bool initialised_ = false;

    int group_ = 0;
    int pageInstallation_ = 0;
    int installationEntry_ = -1;
    int selectedRow_ = -1;
    int selectedProgramIndex_ = 0;
    int shownSteps_ = 0;
    int rowOpen_ = 0;
    int rightClicked_ = 0;
    int reservedFile_ = 0;
    int nameEdited_ = 0;
    int markedRow_ = -1;
    int rowMarked_ = 0;
    int fileLoaded_ = 0;
    // The image holds edits that no file has: an emptied file name does not clear the mark then.
    bool imageEdited_ = false;
    bool modified_ = false;

    std::vector<StepRow> rows_;
    std::vector<PageInstallation> installations_;
    std::u16string programNumber_;
    std::u16string stepNumber_;
    std::array<std::u16string, kEditFields> fields_{};
    std::array<int, kOptionLists> options_{-1, -1, -1, -1, -1};
    std::array<bool, static_cast<std::size_t>(PageControl::Count)> enabled_{};
    std::u16string fileName_;
    std::vector<std::u16string> fileEntries_;
    std::optional<PageControl> focus_;
};

}  // namespace kalvent
