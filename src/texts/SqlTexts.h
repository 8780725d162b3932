#pragma once

#include "texts/NamedText.h"

namespace kalvent {

// The entries of TxtSQL that the program reads: the protocol database page, its two columns
// (network server and local file), their messages and the search criteria. Values are the
// language file's numbers.
enum class SqlText : int {
    ConnectNetwork = 0,
    NetworkHeading = 1,
    NetworkCreateTables = 2,
    NetworkDropTables = 3,
    NetworkGroup = 4,
    ConnectLocal = 5,
    LocalHeading = 6,
    LocalCreateTables = 7,
    LocalDropTables = 8,
    LocalGroup = 9,
    CreateLocalFile = 10,
    Information = 11,  // what the page is for, several lines
    LocalConnecting = 12,
    LocalNotConnected = 13,
    LocalConnected = 14,
    NetworkConnecting = 15,
    NetworkNotConnected = 16,
    NetworkConnected = 17,
    DropLocalQuestion = 18,
    DropNetworkQuestion = 19,
    TablesFound = 20,
    TablesNotFound = 21,
    WriteToNetwork = 24,
    WriteToLocal = 25,
    DatabaseFile = 34,  // also the caption of the question before tables are dropped

    // Entries after the original numbering (see MainText::NothingToPrint): the page's own
    // messages, hints and captions.
    ServerMissing = 48,  // a network action or tick without a server name
    ServerHint,          // placeholder of the network server field
    ChoiceNotSaved,      // "%s" the reason
    NoLibrary,
    TablesCreated,
    TablesDropped,
    CriteriaGroup,
    CriteriaHint,
    CriteriaName,
    CriteriaSave,
    CriteriaUnreadable,
    CriteriaNotSaved,
    CriteriaNotSavedWhy,  // "%s" the reason
    CriteriaSaved,
    CriteriaSavedUnused,  // "%d" lines not used
    CriteriaUnusedLines,  // followed by the lines, one a line
    Caption,              // caption of the page's messages
    LocalFileName,        // what assistive tools call the local database's folder
};

constexpr Section SectionOf(SqlText) {
    return Section::TxtSQL;
}

// The size of TxtSQL: one past its last entry.
inline constexpr int kSqlTextEntries = static_cast<int>(SqlText::LocalFileName) + 1;

}  // namespace kalvent
