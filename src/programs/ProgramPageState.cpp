/*
 * Carries the logic and state of one program editor page. Reading a file fills the image,
 * ShowSteps formats its steps as text rows, and SelectRow copies one row into the edit row. Apply
 * checks that row and stores it back in both list and image, and Save writes the image to disk.
 * The image is the authority and the rows are only its display, so most changes rebuild them.
 * Revision counters mark changed lists, and the modified flags decide whether leaving the page
 * must save first.
 */
#include "programs/ProgramPageState.h"

#include <algorithm>
#include <system_error>

#include "core/ProgramFolders.h"
#include "core/UserLevels.h"
#include "plant/JournalSetup.h"
#include "platform/Utf8Path.h"
#include "programs/ProgramFields.h"
#include "programs/ProgramFileNames.h"
#include "texts/InstallationTexts.h"
#include "texts/MainTexts.h"
#include "texts/SystemTexts.h"
#include "texts/TextFormat.h"

namespace kalvent {

namespace {

constexpr int kTemperatureLimitCelsius = 250;
// The Celsius limit converted: 250 * 1.8 + 32 = 482, and entering 482 stores 250 again.
constexpr int kTemperatureLimitFahrenheit = 482;

std::u16string Numbered(int n) {
    return FormatText(n < 10 ? u"%3d   " : u"%2d   ", n);
}

std::u16string_view TrimEnd(std::u16string_view s) {
    while (!s.empty() && s.back() == u' ')
        s.remove_suffix(1);
    return s;
}

std::u16string Trim(std::u16string_view s) {
    s = TrimEnd(s);
    while (!s.empty() && s.front() == u' ')
        s.remove_prefix(1);
    return std::u16string(s);
}

// The entry whose text equals the cell, trailing blanks aside; -1 when none does.
int Find(const std::vector<std::u16string>& entries, std::u16string_view cell) {
    // The first match wins. Because both sides are trimmed, an entry made of blanks equals an
    // empty cell, which is how a blank list entry is found again from a row.
    for (std::size_t k = 0; k < entries.size(); ++k) {
        if (TrimEnd(entries[k]) == TrimEnd(cell))
            return static_cast<int>(k);
    }
    return -1;
}

PageControl FieldControl(int field) {
    // Relies on PageControl listing the edit fields one after the other from Chamber on, in the
    // order of fields_.
    return static_cast<PageControl>(static_cast<int>(PageControl::Chamber) + field);
}

}  // namespace

ProgramPageState::ProgramPageState(Context& ctx, ProgramDesk& desk, ModelFamily family)
    : ctx_(ctx), desk_(desk), model_(ProgramPageModel::Of(family)), image_(desk.images, family) {}

std::u16string ProgramPageState::Main(MainText entry) const {
    return ctx_.texts.Get(entry);
}

StepTexts ProgramPageState::Texts() const {
    // The texts are fetched anew on each call because they depend on group_, which changes with
    // the selected installation.
    switch (model_.family) {
        case ModelFamily::Toka4700Klima:
            return StepTexts::Klima(ctx_.texts, group_);
        case ModelFamily::Toka2700:
            return StepTexts::Toka2700(ctx_.texts, group_);
        case ModelFamily::Toka4700:
            break;
    }
    return StepTexts::Toka4700(ctx_.texts, group_);
}

TemperatureUnit ProgramPageState::Unit() const {
    // Read at each use, so a changed setting takes effect with the next formatting or check.
    // Values other than 1 count as Celsius.
    return ctx_.temperatureUnit.load() == 1 ? TemperatureUnit::Fahrenheit : TemperatureUnit::Celsius;
}

int ProgramPageState::InstallationType() const {
    return ctx_.table.InstallationKind(pageInstallation_);
}

int ProgramPageState::FieldLimit(int field) const {
    // Fields 3 and 4 are the hours and minutes of the step time. The temperature limit follows the
    // shown unit because the entered text is in that unit.
    switch (field) {
        case 1:
            return model_.humidityLimit;
        case 3:
            return 99;
        case 4:
            return 59;
        default:
            return Unit() == TemperatureUnit::Fahrenheit ? kTemperatureLimitFahrenheit
                                                         : kTemperatureLimitCelsius;
    }
}

std::filesystem::path ProgramPageState::CurrentFile() const {
    return std::filesystem::path(ctx_.lastStatus.ProgramFile(static_cast<int>(model_.family)));
}

void ProgramPageState::SetCurrentFile(const std::filesystem::path& path) {
    ctx_.lastStatus.SetProgramFile(static_cast<int>(model_.family), path.u16string());
}

std::optional<PageControl> ProgramPageState::TakeFocus() {
    // A focus request is handed out once and then forgotten, so the same request does not move the
    // cursor again later.
    auto focus = focus_;
    focus_.reset();
    return focus;
}

void ProgramPageState::SetModified(bool on) {
    // The page's own flag and the one shared through the desk are set together; Leave and
    // OpenFileList look at the page's own.
    modified_ = on;
    desk_.programModified = on ? 1 : 0;
}

void ProgramPageState::Changed() {
    SetEnabled(PageControl::Save, true);
    SetModified(true);
}

void ProgramPageState::ImageChanged() {
    // Kept apart from the modified flag because a typed file name also counts as a modification.
    // When that name is emptied again, this flag tells whether real edits remain.
    imageEdited_ = true;
    Changed();
}

// ---- lists ------------------------------------------------------------------------------------

std::vector<std::u16string> ProgramPageState::ProgramEntries() {
    std::vector<std::u16string> entries;
    entries.reserve(kPrograms - 1);
    // Program 0 is left out of the list, so list index k stands for program k + 1. This is why
    // selectedProgramIndex_ + 1 is used wherever the image is addressed.
    for (int p = 1; p < kPrograms; ++p)
        entries.push_back(Numbered(p) + image_.Names().Shown(p));
    return entries;
}

std::u16string ProgramPageState::ProgramName() {
    return image_.Names().Get(selectedProgramIndex_ + 1);
}

std::vector<std::u16string> ProgramPageState::OptionEntries(int list) const {
    const StepTexts texts = Texts();
    std::vector<std::u16string> entries;
    // List 0 holds the functions, whose number depends on the texts of the group. Lists 1 to 4 are
    // advance, humidity mode, delta mode and shower, the same order as the row cells from 7 on.
    if (list == 0) {
        entries.assign(texts.functions.begin(), texts.functions.begin() + texts.functionCount);
        return entries;
    }
    const OptionRange ranges[4] = {model_.advance, model_.humidityMode, model_.deltaMode, model_.shower};
    // The clamp keeps a wrong list number inside the four ranges.
    const OptionRange range = ranges[std::clamp(list - 1, 0, 3)];
    for (int k = 0; k < range.count; ++k)
        entries.push_back(texts.options[static_cast<std::size_t>(range.first + k)]);
    return entries;
}

std::u16string ProgramPageState::OptionText(int list) const {
    const int index = options_[static_cast<std::size_t>(list)];
    const auto entries = OptionEntries(list);
    // An index of -1, meaning no selection, or one beyond the list gives an empty text.
    return index >= 0 && index < static_cast<int>(entries.size()) ? entries[static_cast<std::size_t>(index)]
                                                                  : std::u16string();
}

void ProgramPageState::ShowSteps() {
    // Must come first: the step count and the rows below are taken from the image's current
    // program.
    image_.SetProgram(selectedProgramIndex_ + 1);
    shownSteps_ = std::clamp(image_.ShownSteps(), 0, kMostStepsShown);
    const StepTexts texts = Texts();
    const TemperatureUnit unit = Unit();
    rows_.clear();
    for (int n = 1; n <= shownSteps_; ++n)
        rows_.push_back(image_.Row(n, texts, group_, unit));
    // The rows are new, so an old selection or mark would point at the wrong step. Marks such as
    // "+" or "~" in the first cell disappear here as well.
    selectedRow_ = -1;
    rowMarked_ = 0;
    ++rowsRevision;
}

void ProgramPageState::FillPrograms() {
    // The enabled program list doubles as the sign that there are programs to show:
    // SelectInstallation, UnitChanged and Shown test it before they use the image.
    SetEnabled(PageControl::ProgramList, true);
    ++programsRevision;
}

void ProgramPageState::FillOptions() {
    // Clears the selections too, so this has to run before CopyRowToEditRow and not after it.
    options_.fill(-1);
    ++optionsRevision;
}

void ProgramPageState::FillInstallations() {
    installations_.clear();
    for (int i = 0; i < kInstallations; ++i) {
        const int kind = ctx_.table.InstallationKind(i);
        // A page covers eight installation types. On the Klima page, which starts at 8, type 10
        // becomes group 2 and type 16 is skipped.
        if (kind < model_.firstType || kind >= model_.firstType + 8)
            continue;
        installations_.push_back(
            {Numbered(i + 1) + ctx_.texts.Get(InstallationTypeText(kind)), kind - model_.firstType, i});
    }
    // The first match is selected and determines the group for the texts. Without a match, group_
    // and pageInstallation_ keep their values.
    installationEntry_ = installations_.empty() ? -1 : 0;
    if (!installations_.empty()) {
        group_ = installations_.front().group;
        pageInstallation_ = installations_.front().installation;
    }
}

void ProgramPageState::ShowCurrentFileName() {
    const std::filesystem::path current = CurrentFile();
    fileName_ = current.stem().u16string();
    // The reserved names include the extension, so the full file name is tested although the page
    // shows only the stem.
    reservedFile_ = IsReservedProgramFileName(model_.family, current.filename().u16string());
}

void ProgramPageState::FillFileEntries() {
    const std::u16string extension = ProgramFileExtension(model_.family);
    fileEntries_.clear();
    // With an error code instead of exceptions, a missing or unreadable folder simply gives an
    // empty list.
    std::error_code ec;
    for (std::filesystem::directory_iterator it(ProgramFolder(ctx_.paths, model_.family), ec), end;
         !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        const std::u16string name = it->path().filename().u16string();
        // The comparison is case-sensitive, and a file named just like the extension is skipped
        // because its shown name would be empty.
        if (name.size() > extension.size() && name.ends_with(extension))
            fileEntries_.push_back(name.substr(0, name.size() - extension.size()));
    }
    std::sort(fileEntries_.begin(), fileEntries_.end());
    ++filesRevision;
}

// ---- the edit row -------------------------------------------------------------------------------

void ProgramPageState::ClearEditRow() {
    stepNumber_.clear();
    for (auto& field : fields_)
        field.clear();
    options_.fill(-1);
}

void ProgramPageState::EnableEditRow(bool on) {
    // Depends on the edit row's controls standing together in PageControl, from StepNumber to
    // Shower.
    for (int c = static_cast<int>(PageControl::StepNumber); c <= static_cast<int>(PageControl::Shower); ++c)
        SetEnabled(static_cast<PageControl>(c), on);
    if (on) {
        // Switching the whole range on also enabled controls that may not apply: the delta fields
        // depend on the model, and the shower list stays off until a shower function is found or
        // chosen.
        SetEnabled(PageControl::DeltaTemp, model_.deltaFields);
        SetEnabled(PageControl::DeltaMode, model_.deltaFields);
        SetEnabled(PageControl::Shower, false);
    }
}

void ProgramPageState::CopyRowToEditRow(const StepRow& row) {
    stepNumber_ = row[0];
    fields_[0] = row[1];
    fields_[1] = row[2];
    fields_[2] = row[3];
    const std::u16string& time = row[4];
    // "02:30" is split into "02" and "30". Without a colon the whole cell goes to the hours and
    // the minutes stay empty.
    const std::size_t colon = time.find(u':');
    fields_[3] = time.substr(0, colon);
    fields_[4] = colon == std::u16string::npos ? std::u16string() : time.substr(colon + 1);
    fields_[5] = row[5];
    if (model_.family == ModelFamily::Toka2700) {
        const std::u16string& cell = row[6];
        // The Toka 2700 cell begins with the function number, as EditRowToRow writes it, so "3 -
        // ..." selects entry 3 without comparing texts. Anything but a leading digit means no
        // selection.
        options_[0] = !cell.empty() && cell[0] >= u'0' && cell[0] <= u'9' ? cell[0] - u'0' : -1;
    } else {
        // The large models show the bare function text, so the entry is found by its text in the
        // current group's list.
        options_[0] = Find(OptionEntries(0), row[6]);
    }
    for (int list = 1; list < kOptionLists; ++list)
        options_[static_cast<std::size_t>(list)] =
            Find(OptionEntries(list), row[static_cast<std::size_t>(6 + list)]);
}

StepRow ProgramPageState::EditRowToRow() const {
    StepRow row;
    row[0] = stepNumber_;
    row[1] = fields_[0];
    row[2] = fields_[1];
    row[3] = fields_[2];
    // Missing digits are filled in: hours "5" with empty minutes become "05:00".
    row[4] = TwoDigits(fields_[3]) + u":" + TwoDigits(fields_[4]);
    row[5] = fields_[5];
    // With no function selected the number becomes 0 and the text stays empty, so the cell reads
    // "0 - ".
    row[6] = model_.family == ModelFamily::Toka2700
                 ? FormatText(u"%d - %s", std::max(options_[0], 0), OptionText(0))
                 : OptionText(0);
    for (int list = 1; list < kOptionLists; ++list)
        row[static_cast<std::size_t>(6 + list)] = OptionText(list);
    return row;
}

bool ProgramPageState::CheckField(int field) {
    const int limit = FieldLimit(field);
    const FieldVerdict verdict = CheckNumberField(fields_[static_cast<std::size_t>(field)], limit);
    if (verdict == FieldVerdict::Ok)
        return true;
    // The limit shown is the one just checked against, so the message fits the field, the model
    // and the unit.
    const std::u16string text = verdict == FieldVerdict::NotDigits
                                    ? Main(MainText::DigitsOnly)
                                    : FormatText(Main(MainText::NumberBetween), 0, limit);
    ctx_.op.ShowMessage(Main(MainText::WarningCaption), text, MessageIcon::Information);
    focus_ = FieldControl(field);
    return false;
}

bool ProgramPageState::CheckAllFields() {
    for (int field = 0; field < kEditFields; ++field) {
        // Stops at the first bad field, so the operator gets one message and the focus goes to
        // that field.
        if (!CheckField(field))
            return false;
    }
    return true;
}

void ProgramPageState::Renumber() {
    // Rewriting the whole first cell also removes earlier "+" and "~" marks, so new marks are
    // added after this call.
    for (std::size_t k = 0; k < rows_.size(); ++k)
        rows_[k][0] = FormatText(u"%d", static_cast<int>(k + 1));
}

// ---- events -------------------------------------------------------------------------------------

void ProgramPageState::Initialise() {
    initialised_ = true;
    group_ = 0;
    selectedProgramIndex_ = 0;
    image_.SetProgram(1);
    selectedRow_ = -1;
    rowOpen_ = rightClicked_ = reservedFile_ = nameEdited_ = rowMarked_ = 0;
    imageEdited_ = false;
    SetModified(false);
    // When reading fails the image stays as it was, so this result and not the image decides below
    // whether programs are shown.
    fileLoaded_ = image_.Read(CurrentFile()) ? 1 : 0;
    ClearEditRow();
    EnableEditRow(false);
    SetEnabled(PageControl::Apply, false);
    SetEnabled(PageControl::Save, false);
    SetEnabled(PageControl::FileName, true);
    // Comes before the lists and the steps because it selects the installation whose group
    // determines their texts.
    FillInstallations();
    FillOptions();
    ShowCurrentFileName();
    FillFileEntries();
    if (fileLoaded_) {
        programNumber_ = u"1";
        FillPrograms();
        ShowSteps();
    } else {
        programNumber_.clear();
        // Switches the page to its state without programs. The file name stays editable, and a
        // successful OpenFile enables the list again.
        SetEnabled(PageControl::ProgramList, false);
        rows_.clear();
        ++rowsRevision;
    }
}

void ProgramPageState::SelectInstallation(int entry) {
    if (entry < 0 || entry >= static_cast<int>(installations_.size()))
        return;
    installationEntry_ = entry;
    // The group must be set before ShowSteps, because the same stored steps are formatted with the
    // function texts of the new group.
    group_ = installations_[static_cast<std::size_t>(entry)].group;
    pageInstallation_ = installations_[static_cast<std::size_t>(entry)].installation;
    SetEnabled(PageControl::Apply, false);
    if (Enabled(PageControl::ProgramList)) {
        FillPrograms();
        ShowSteps();
    }
    // Entries in an open row that were not applied are dropped here, since its function selection
    // belonged to the old group.
    ClearEditRow();
    EnableEditRow(false);
    rowOpen_ = 0;
    FillOptions();
}

void ProgramPageState::SelectProgram(int index) {
    // Valid indexes are 0 to 98, for programs 1 to 99.
    if (index < 0 || index >= kPrograms - 1)
        return;
    selectedProgramIndex_ = index;
    programNumber_ = FormatText(u"%d", index + 1);
    ShowSteps();
    ClearEditRow();
    EnableEditRow(false);
    rowOpen_ = 0;
    FillOptions();
    SetEnabled(PageControl::Apply, false);
}

void ProgramPageState::SelectRow(int row, bool rightClick) {
    // A row outside the list is not an error but takes the selection back and closes the edit row.
    // Clicking below the last row can be passed on like this.
    if (row < 0 || row >= static_cast<int>(rows_.size())) {
        selectedRow_ = -1;
        rightClicked_ = 0;
        ClearEditRow();
        EnableEditRow(false);
        rowOpen_ = 0;
        FillOptions();
        SetEnabled(PageControl::Apply, false);
        return;
    }
    rightClicked_ = rightClick ? 1 : 0;
    selectedRow_ = row;
    rowMarked_ = 0;
    // The order matters: enabling switches the shower list off, FillOptions resets the selections,
    // and only then is the row copied in. The shower list is enabled again last, once the function
    // is known.
    EnableEditRow(true);
    ClearEditRow();
    FillOptions();
    CopyRowToEditRow(rows_[static_cast<std::size_t>(row)]);
    const int function = options_[0];
    bool shower = false;
    if (model_.family == ModelFamily::Toka4700)
        shower = function == kLargeShowerFunction;
    else if (model_.family == ModelFamily::Toka2700)
        shower = function >= 0 && function == Toka2700ShowerFunction(group_);
    SetEnabled(PageControl::Shower, shower);
    SetEnabled(PageControl::Apply, true);
    rowOpen_ = 1;
}

void ProgramPageState::SelectFunction(int index) {
    // The shower selection in options_[4] has to follow the function. No shower is -1 on the Toka
    // 4700, whose list has no blank entry, and 0 on the other two models.
    options_[0] = index;
    switch (model_.family) {
        case ModelFamily::Toka4700:
            if (index == kLargeShowerFunction) {
                SetEnabled(PageControl::Shower, true);
                if (options_[4] < 0)
                    options_[4] = 0;  // "Dauerdusche"
            } else {
                // The list has no blank entry: another function shows no selection, and a shower
                // chosen before is not stored with a step that does not show it.
                options_[4] = -1;
                SetEnabled(PageControl::Shower, false);
            }
            break;
        case ModelFamily::Toka4700Klima:
            options_[4] = 0;  // the blank entry
            SetEnabled(PageControl::Shower, false);
            break;
        case ModelFamily::Toka2700:
            if (index >= 0 && index == Toka2700ShowerFunction(group_)) {
                SetEnabled(PageControl::Shower, true);
                // Only a missing selection is replaced, so an already chosen shower survives when
                // the shower function is picked again.
                if (options_[4] <= 0)
                    options_[4] = 1;  // "Dauerdusche"
            } else {
                options_[4] = 0;
                SetEnabled(PageControl::Shower, false);
            }
            break;
    }
}

void ProgramPageState::SelectOption(int list, int index) {
    // List 0 is left out because a change of function also has to adjust the shower list, which
    // SelectFunction does.
    if (list >= 1 && list < kOptionLists)
        options_[static_cast<std::size_t>(list)] = index;
}

bool ProgramPageState::SetField(int field, std::u16string text) {
    if (field < 0 || field >= kEditFields)
        return false;
    // The text is kept even when the check fails, so the operator can correct it. Apply checks all
    // fields again, so a refused text does not reach the image.
    fields_[static_cast<std::size_t>(field)] = std::move(text);
    return CheckField(field);
}

bool ProgramPageState::Apply() {
    // Only an open row has a place in the list to go to.
    if (!rowOpen_ || selectedRow_ < 0 || selectedRow_ >= static_cast<int>(rows_.size()))
        return false;
    // All checks come before the first change, so a refused row leaves both list and image as they
    // were and stays open.
    if (!CheckAllFields())
        return false;
    const StepRow row = EditRowToRow();
    rows_[static_cast<std::size_t>(selectedRow_)] = row;
    ++rowsRevision;
    // The image keeps its own current program and ParseRow stores into it, so it is set again
    // before the step is written.
    image_.SetProgram(selectedProgramIndex_ + 1);
    image_.ParseRow(row, Texts(), Unit(), InstallationType());
    ClearEditRow();
    EnableEditRow(false);
    // The row stays selected but is no longer open, so a second Apply does nothing until a row is
    // selected again.
    rowOpen_ = 0;
    SetEnabled(PageControl::Apply, false);
    ImageChanged();
    return true;
}

StepMenu ProgramPageState::ContextMenu() {
    StepMenu menu;
    if (!rightClicked_)
        return menu;
    // The right click is used up here, so asking again without a new click gives a closed menu.
    rightClicked_ = 0;
    menu.open = true;
    menu.insert = model_.largeLayout;
    menu.remove = rows_.size() >= 2;
    return menu;
}

void ProgramPageState::InsertStep() {
    if (!model_.largeLayout || selectedRow_ < 0 || selectedRow_ >= static_cast<int>(rows_.size()))
        return;
    image_.SetProgram(selectedProgramIndex_ + 1);
    // Both limits are checked before the list changes: the store shared by the image's programs,
    // and the number of steps the list can show.
    if (image_.MemoryFull()) {
        ctx_.op.ShowMessage(Main(MainText::WarningCaption), Main(MainText::ProgramStoreFull),
                            MessageIcon::Error);
        return;
    }
    if (rows_.size() >= static_cast<std::size_t>(kMostStepsShown)) {
        ctx_.op.ShowMessage(Main(MainText::WarningCaption),
                            FormatText(Main(MainText::MostStepsReached), kMostStepsShown),
                            MessageIcon::Error);
        return;
    }
    if (!CheckAllFields())
        return;
    // The new step takes the content of the edit row and goes below the selected one. With index 1
    // selected (step 2), it lands at index 2 and is labelled "3+".
    const int at = selectedRow_ + 1;
    rows_.insert(rows_.begin() + at, EditRowToRow());
    Renumber();
    rows_[static_cast<std::size_t>(at)][0] += u"+";
    markedRow_ = at;
    rowMarked_ = 1;
    focus_ = PageControl::Apply;
    // Safe only after the insertion above, which reads the edit row.
    ClearEditRow();
    EnableEditRow(false);
    SetEnabled(PageControl::Apply, false);
    rowOpen_ = 0;
    ++rowsRevision;
    // Index plus one is the number of the selected step. The image makes the new step current, and
    // ParseRow then fills it with the row.
    if (image_.InsertAfter(selectedRow_ + 1)) {
        // The image refused after all: the list shows what the image holds.
        ShowSteps();
        return;
    }
    selectedRow_ = at;
    image_.ParseRow(rows_[static_cast<std::size_t>(at)], Texts(), Unit(), InstallationType());
    ImageChanged();
}

void ProgramPageState::DeleteStep() {
    if (selectedRow_ < 0 || selectedRow_ >= static_cast<int>(rows_.size()))
        return;
    // The large layout keeps at least one step; its list never offers deleting the last one.
    if (model_.largeLayout && rows_.size() < 2)
        return;
    if (!ctx_.op.AskYesNo(Main(MainText::QuestionCaption),
                          FormatText(Main(MainText::DeleteStepQuestion), selectedRow_ + 1)))
        return;
    ClearEditRow();
    EnableEditRow(false);
    SetEnabled(PageControl::Apply, false);
    // Remembered now because selectedRow_ may be moved further down before the image is told.
    const int step = selectedRow_ + 1;
    image_.SetProgram(selectedProgramIndex_ + 1);
    if (model_.largeLayout) {
        rows_.erase(rows_.begin() + selectedRow_);
        Renumber();
        // The "~" marks the neighbours of the gap. Deleting step 3 of 5 leaves four rows, marked
        // "2~" and "3~"; deleting step 5 marks only "4~".
        if (selectedRow_ > 0)
            rows_[static_cast<std::size_t>(selectedRow_ - 1)][0] += u"~";
        if (selectedRow_ < static_cast<int>(rows_.size()))
            rows_[static_cast<std::size_t>(selectedRow_)][0] += u"~";
        // After deleting the last row the selection moves up to the new last one.
        selectedRow_ = std::min(selectedRow_, static_cast<int>(rows_.size()) - 1);
        rowMarked_ = 0;
        ++rowsRevision;
        image_.RemoveStep(step);
    } else {
        image_.RemoveStep(step);
        // A cleared step keeps its place in the small layout, so the rows are read again from the
        // image, which also ends the selection.
        ShowSteps();
    }
    rowOpen_ = 0;
    ImageChanged();
}

void ProgramPageState::ProgramNameTyped() {
    // While a reserved file is shown, typing is not noted, so ProgramNameLeft never takes over a
    // new name.
    if (!reservedFile_)
        nameEdited_ = 1;
}

void ProgramPageState::ProgramNameLeft(std::u16string_view text) {
    if (!nameEdited_)
        return;
    // Cleared before the question, so a declined name is not asked about again until something is
    // typed.
    nameEdited_ = 0;
    if (!ctx_.op.AskYesNo(Main(MainText::QuestionCaption), Main(MainText::TakeNewProgramName)))
        return;
    std::u16string name(text.substr(0, kNameChars));
    // Stored names always fill their 25 characters: "Ham" gets 22 blanks. A name left empty
    // becomes 25 blanks, which the list shows as unnamed.
    name.resize(kNameChars, u' ');
    image_.Names().Set(selectedProgramIndex_ + 1, name);
    FillPrograms();
    ImageChanged();
}

void ProgramPageState::ShowProgramAgain(int program) {
    // The parameter is the program number from 1 on, while the selection is a list index from 0
    // on.
    selectedProgramIndex_ = program - 1;
    programNumber_ = FormatText(u"%d", program);
    FillPrograms();
    ShowSteps();
    ClearEditRow();
    EnableEditRow(false);
    rowOpen_ = 0;
    SetEnabled(PageControl::Apply, false);
}

void ProgramPageState::DeleteProgram() {
    if (reservedFile_)
        return;
    if (!ctx_.op.AskYesNo(Main(MainText::QuestionCaption), Main(MainText::DeleteProgramQuestion)))
        return;
    FillOptions();
    // ClearProgram works on the image's current program, so the selected one has to be set first.
    image_.SetProgram(selectedProgramIndex_ + 1);
    image_.ClearProgram();
    ShowProgramAgain(selectedProgramIndex_ + 1);
    ImageChanged();
}

void ProgramPageState::InitialiseFile() {
    if (reservedFile_)
        return;
    // The two questions have different numbers of places for line breaks, three and two, so each
    // is formatted with its own arguments.
    const std::u16string question =
        model_.initialiseQuestion == MainText::InitialiseFileWithDemoQuestion
            ? FormatText(Main(MainText::InitialiseFileWithDemoQuestion), u"\n", u"\n", u"\n\n")
            : FormatText(Main(MainText::InitialiseFileQuestion), u"\n", u"\n\n");
    if (!ctx_.op.AskYesNo(Main(MainText::QuestionCaption), question))
        return;
    // Replaces the content in memory only; the file on disk changes with the next Save, which
    // ImageChanged below makes available.
    image_.Initialise(InstallationType());
    Note(ctx_, JournalEvent("program file initialised", 0, UserLevel(ctx_))
                   .Set("file", PathToUtf8(CurrentFile()))
                   .Set("type", InstallationType()));
    ShowProgramAgain(1);
    ImageChanged();
}

void ProgramPageState::TypeFileName(std::u16string text) {
    const std::size_t bad = FirstInvalidFileNameChar(text);
    if (bad != std::u16string::npos) {
        // One call removes one character: "a*b" becomes "ab". Save tests the name again before it
        // is used.
        text.erase(bad, 1);
        fileName_ = std::move(text);
        focus_ = PageControl::FileName;
        ctx_.op.ShowMessage(Main(MainText::WarningCaption),
                            Main(MainText::InvalidCharacters) + u"\n\n" + InvalidFileNameCharList(),
                            MessageIcon::None);
        return;
    }
    fileName_ = std::move(text);
    if (!fileName_.empty() && fileName_[0] == u' ') {
        // A name with leading blanks is kept as typed but does not count as a change yet. A name
        // of blanks alone is treated as empty below.
        if (fileName_.find_first_not_of(u' ') != std::u16string::npos)
            return;
        fileName_.clear();
    }
    if (fileName_.empty()) {
        // Nothing to save under; edits made to the image stay unsaved all the same.
        SetEnabled(PageControl::Save, false);
        SetModified(imageEdited_);
        return;
    }
    // A new name alone makes the page modified, because saving would then write another file.
    Changed();
}

void ProgramPageState::OpenFileList() {
    // Opening a file replaces the image, so changes are saved first. The list is filled afterwards
    // and so includes a file that this save created.
    if (modified_)
        Save();
    FillFileEntries();
}

void ProgramPageState::OpenFile(std::u16string_view name) {
    // The list shows names without extension, so it is added again. The reserved flag is set from
    // the full name and blocks renaming, deleting and initialising programs.
    const std::u16string fileName = std::u16string(name) + ProgramFileExtension(model_.family);
    const std::filesystem::path path =
        ProgramFolder(ctx_.paths, model_.family) / std::filesystem::path(fileName);
    reservedFile_ = IsReservedProgramFileName(model_.family, fileName);
    SetCurrentFile(path);
    if (image_.Read(path))
        SetEnabled(PageControl::ProgramList, true);
    fileName_ = std::u16string(name);
    FillOptions();
    if (Enabled(PageControl::ProgramList)) {
        ShowProgramAgain(1);
    } else {
        ClearEditRow();
        EnableEditRow(false);
        rowOpen_ = 0;
        SetEnabled(PageControl::Apply, false);
    }
    SetEnabled(PageControl::Save, false);
    imageEdited_ = false;
    SetModified(false);
}

bool ProgramPageState::NotWritten() {
    // Shared ending of the refused and failed saves: the focus goes to the file name, where
    // another name can be typed.
    focus_ = PageControl::FileName;
    return false;
}

bool ProgramPageState::Save() {
    // An open row may hold entries that are not in the image yet, so it is applied first. If a
    // field is refused, nothing is written.
    if (rowOpen_ && !Apply())
        return false;
    const std::u16string name = Trim(fileName_);
    // A name typed away or set from outside without the typing checks: nothing to write to.
    if (name.empty() || FirstInvalidFileNameChar(name) != std::u16string::npos) {
        ctx_.op.ShowMessage(Main(MainText::WarningCaption), Main(MainText::ProgramFileNotSaved),
                            MessageIcon::Information);
        return NotWritten();
    }
    const std::filesystem::path current = CurrentFile();
    // The typed name replaces only the stem: with "A.PRG" as current file, "B" is saved as "B.PRG"
    // in the same folder. The model's own extension and folder stand in where the current path has
    // none.
    std::u16string extension = current.extension().u16string();
    if (extension.empty())
        extension = ProgramFileExtension(model_.family);
    const std::filesystem::path folder =
        current.has_parent_path() ? current.parent_path() : ProgramFolder(ctx_.paths, model_.family);
    const std::filesystem::path path = folder / std::filesystem::path(name + extension);

    // The current file changes only with a written file: until then the image belongs to the
    // file it came from, and a name refused here must not become the page's file.
    if (IsReservedProgramFileName(model_.family, name + extension)) {
        ctx_.op.ShowMessage(Main(MainText::WarningCaption), Main(MainText::ReservedFileName),
                            MessageIcon::Question);
        return NotWritten();
    }
    std::error_code ec;
    // Has to be found out before writing, since the file exists afterwards. It decides on the
    // overwrite question, which also comes when saving to the current file, and on the final
    // message.
    const bool created = !std::filesystem::exists(path, ec);
    if (!created && !ctx_.op.AskYesNo(Main(MainText::QuestionCaption),
                                      FormatText(Main(MainText::OverwriteProgramFile), u"\n")))
        return NotWritten();
    // A failed write has been reported by the image (MainText::ProgramFileNotSaved).
    const bool ok = image_.Write(path);
    // Both outcomes are recorded, so the journal entry comes before the early return.
    Note(ctx_, JournalEvent("program saved", 0, UserLevel(ctx_))
                   .Set("file", PathToUtf8(path))
                   .Set("outcome", ok ? "saved" : "not saved"));
    if (!ok)
        return NotWritten();
    SetCurrentFile(path);
    // Reserved names were refused above, so the file just written cannot be one, and its programs
    // may be edited.
    reservedFile_ = 0;
    fileName_ = name;
    imageEdited_ = false;
    SetModified(false);
    SetEnabled(PageControl::Save, false);
    if (created)
        ctx_.op.ShowMessage(Main(MainText::InfoCaption), Main(MainText::ProgramFileCreated),
                            MessageIcon::Information);
    return true;
}

bool ProgramPageState::Leave() {
    // A page that was never initialised has nothing to save. False means the save was refused or
    // failed and the changes are still pending.
    if (initialised_ && modified_)
        return Save();
    return true;
}

bool ProgramPageState::UpDownAllowed() {
    if (ctx_.linkControl.userLevel.load() >= kChangeLevel)
        return true;
    ctx_.op.ShowMessage(ctx_.texts.Get(SystemText::RefusalCaption), Main(MainText::NoPermission),
                        MessageIcon::None);
    return false;
}

void ProgramPageState::RefreshAfterUpload() {
    // The image was changed from elsewhere, so the shown program is formatted again and an open
    // row is closed.
    ShowProgramAgain(selectedProgramIndex_ + 1);
}

void ProgramPageState::UnitChanged() {
    // Temperatures are stored in Celsius, so only the display has to be rebuilt. The open edit row
    // is cleared because its texts are still in the old unit.
    if (initialised_ && Enabled(PageControl::ProgramList))
        ShowProgramAgain(selectedProgramIndex_ + 1);
}

ShownProgram ProgramPageState::Shown() {
    ShownProgram shown;
    shown.model = static_cast<int>(model_.family);
    shown.number = programNumber_;
    // Without an enabled program list the image's names do not belong to a shown file, so the name
    // stays empty.
    shown.name = Enabled(PageControl::ProgramList) ? ProgramName() : std::u16string();
    if (installationEntry_ >= 0)
        shown.installation = installations_[static_cast<std::size_t>(installationEntry_)].text;
    shown.file = fileName_;
    shown.rows.assign(rows_.begin(), rows_.end());
    return shown;
}

}  // namespace kalvent
