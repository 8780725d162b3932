#pragma once

// Entries that follow the original numbering of a section, so that a language file written for
// the original entries keeps its meaning and a newer one can replace these too. Each list starts
// right after the section's original last entry and only grows at its end.
namespace kalvent {

// TxtMain, after entry 99: the protocol page's printing, search and batch report.
enum MainText : int {
    kTxtNothingToPrint = 100,  // "Drucken" on a protocol without data lines
    kTxtSearchHint,            // placeholder of the search box
    kTxtSearchName,            // what assistive tools call the search box
    kTxtSearchDatabaseNote,    // tool tip while the database fails: "%s" its reason
    kTxtSearchRunning,         // stands in the count while the database is asked
    kTxtSearchDatabaseDown,    // told once per outage: "%s" its reason
    kTxtReport,                // button and message caption
    kTxtCriteriaUnreadable,
    kTxtReportAsPdf,  // the PDF-or-printer question
    kTxtReportNotPrinted,
    kTxtReportNotSaved,
    kTxtJournalUnwritable,  // "%s" the journal's file or key; recording goes on
    kTxtJournalWritten,     // the journal is written again after kTxtJournalUnwritable
    kMainTextEntries        // the size of the section
};

// TxtSQL, after entry 47: the database page's own messages, hints and captions.
enum SqlText : int {
    kSqlServerMissing = 48,  // a network action or tick without a server name
    kSqlServerHint,          // placeholder of the network server field
    kSqlChoiceNotSaved,      // "%s" the reason
    kSqlNoLibrary,
    kSqlTablesCreated,
    kSqlTablesDropped,
    kSqlCriteriaGroup,
    kSqlCriteriaHint,
    kSqlCriteriaName,
    kSqlCriteriaSave,
    kSqlCriteriaUnreadable,
    kSqlCriteriaNotSaved,
    kSqlCriteriaNotSavedWhy,  // "%s" the reason
    kSqlCriteriaSaved,
    kSqlCriteriaSavedUnused,  // "%d" lines not used
    kSqlCriteriaUnusedLines,  // followed by the lines, one a line
    kSqlCaption,              // caption of the page's messages
    kSqlLocalFileName,        // what assistive tools call the local database's folder
    kSqlTextEntries           // the size of the section
};

}  // namespace kalvent
