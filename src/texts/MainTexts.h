#pragma once

#include "texts/NamedText.h"

namespace kalvent {

// The entries of TxtMain that the program reads: captions, questions and messages of the pages,
// the program printout's head and the transfer dialog. Values are the language file's numbers.
enum class MainText : int {
    // The main window's number displays.
    ChamberDisplay = 0,
    CoreDisplay = 1,
    HumidityDisplay = 2,
    StepTimeDisplay = 3,
    WaitTimeDisplay = 4,

    InvalidCharacters = 5,  // followed by the characters a file name may not hold
    ProgramFileNotSaved = 6,
    CannotCreateFile = 8,  // "%s" the file
    ErrorCaption = 9,
    CannotOpenFile = 10,  // "%s" the file
    WarningCaption = 11,
    DigitsOnly = 12,
    NumberBetween = 13,  // "%d" and "%d" the limits
    WrongInput = 14,
    DecimalBetween = 15,      // "%.0f" and "%.3f" the limits
    DeleteStepQuestion = 17,  // "%d" the step
    QuestionCaption = 18,
    QuitQuestion = 19,
    TakeNewProgramName = 20,
    ReservedFileName = 21,
    OverwriteProgramFile = 22,  // "%s" a line break
    ProgramStoreFull = 23,
    MostStepsReached = 24,  // "%d" the most steps
    InfoCaption = 25,
    ProgramFileCreated = 26,
    InitialiseFileQuestion = 27,          // "%s" line breaks
    InitialiseFileWithDemoQuestion = 28,  // "%s" line breaks; program 99 gets demonstration steps

    // The program editor page.
    SelectedProgram = 29,
    SelectedProgramFile = 30,
    SaveProgramFile = 32,
    UpDownLoad = 33,
    Installation = 34,
    TakeIntoStep = 35,
    PrintProgram = 36,
    DeleteProgramQuestion = 37,

    // The head of a printed program: its titles, then two lines of column headings, each in
    // column order.
    PrintedProgram = 38,
    PrintedInstallation = 39,
    PrintedProgramFile = 40,
    PrintedDate = 41,
    PrintedStep = 42,
    PrintedRelativeHumidity = 43,
    PrintedTime = 44,
    PrintedFunction = 45,
    PrintedAdvance = 46,
    PrintedHumidity = 47,
    PrintedDeltaF = 48,
    PrintedShower = 49,
    PrintedChamber = 50,
    PrintedCore = 51,
    PrintedDeltaTemp = 52,
    Page = 53,  // "Page n of m"
    PageOf = 54,

    // The protocol page.
    ProtocolCount = 55,
    ProtocolDate = 56,
    TimeGrid = 57,
    ShowAllProtocols = 58,
    OpenProtocol = 59,
    ProtocolCountLine = 60,  // followed by ": <count>"
    HandOffUnwritable = 61,  // "%s" the file
    ProtocolUnreadable = 62,
    ProtocolPageLine = 63,  // "%s" separators, "%d" grid, page and pages
    PrintProtocol = 64,
    ShowGraph = 65,
    ProgramMissing = 66,  // "%s" the program file
    NoProtocolsFound = 67,

    // Program transfers.
    TransferAborted = 68,
    UploadFrom = 69,
    DownloadTo = 70,
    Upload = 71,
    AbortTransfer = 72,
    Download = 73,
    EndTransfer = 74,
    TransferredBlocks = 75,
    TransferInstallation = 76,
    DownloadDone = 77,
    UploadDone = 78,
    ProgramEntryOrAutomatic = 79,    // a program download is refused
    ParameterEntryOrAutomatic = 80,  // a parameter send is refused

    // The installation set-up page.
    ConnectInstallations = 83,
    SaveSettings = 84,
    LoadSettings = 85,
    SoftwareVersion = 86,
    Password = 93,
    LogIn = 94,
    LogOut = 95,
    NoPermission = 96,
    NoProtocolsFoundSecondLine = 99,  // the second line of NoProtocolsFound in a language file

    // Entries after the original numbering, so that a language file written for the original
    // entries keeps its meaning and a newer one can replace these too. They only grow at the end.
    NothingToPrint = 100,  // "Drucken" on a protocol without data lines
    SearchHint,            // placeholder of the search box
    SearchName,            // what assistive tools call the search box
    SearchDatabaseNote,    // tool tip while the database fails: "%s" its reason
    SearchRunning,         // stands in the count while the database is asked
    SearchDatabaseDown,    // told once per outage: "%s" its reason
    Report,                // button and message caption
    CriteriaUnreadable,
    ReportAsPdf,  // the PDF-or-printer question
    ReportNotPrinted,
    ReportNotSaved,
    JournalUnwritable,  // "%s" the journal's file or key; recording goes on
    JournalWritten,     // the journal is written again after JournalUnwritable
};

constexpr Section SectionOf(MainText) {
    return Section::TxtMain;
}

// The size of TxtMain: one past its last entry.
inline constexpr int kMainTextEntries = static_cast<int>(MainText::JournalWritten) + 1;

}  // namespace kalvent
