/*
 * Writes protocol lines with multi-row INSERT statements on a database handle owned elsewhere.
 * Insert cuts the lines into groups, reuses one prepared statement per insert mode for full groups
 * and prepares a short one for the rest. The writer must be destroyed while the handle is still
 * open, since its destructor finalizes the kept statements.
 */
#include "database/SqliteLineWriter.h"

#include <sqlite3.h>

#include <algorithm>

#include "database/DatabaseSchema.h"

namespace kalvent {

SqliteLineWriter::~SqliteLineWriter() {
    for (sqlite3_stmt* s : full_)
        sqlite3_finalize(s);
}

sqlite3_stmt* SqliteLineWriter::Statement(int count, bool skipExisting, std::string& error) {
    const std::string sql = InsertLinesStatement(count, skipExisting);
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &s, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        sqlite3_finalize(s);
        return nullptr;
    }
    return s;
}

bool SqliteLineWriter::Insert(long long id, const std::vector<LineRef>& lines, bool skipExisting,
                              bool& inserted, std::string& error) {
    for (std::size_t at = 0; at < lines.size(); at += kLinesPerStatement) {
        const int count = static_cast<int>(std::min<std::size_t>(kLinesPerStatement, lines.size() - at));
        sqlite3_stmt*& full = full_[skipExisting ? 1 : 0];
        if (count == kLinesPerStatement && !full && !(full = Statement(count, skipExisting, error)))
            return false;
        // A short group gets a statement of its own, which is finalized below; a full one stays in
        // full_.
        sqlite3_stmt* s = count == kLinesPerStatement ? full : Statement(count, skipExisting, error);
        if (!s)
            return false;
        for (int k = 0; k < count; ++k) {
            const LineRef& l = lines[at + static_cast<std::size_t>(k)];
            // The text stays in place until the step below: no copy.
            sqlite3_bind_int64(s, 3 * k + 1, id);
            sqlite3_bind_int64(s, 3 * k + 2, static_cast<sqlite3_int64>(l.line));
            if (l.text.empty())  // a null pointer would bind NULL, not an empty line
                sqlite3_bind_zeroblob(s, 3 * k + 3, 0);
            else
                sqlite3_bind_blob64(s, 3 * k + 3, l.text.data(), l.text.size(), SQLITE_STATIC);
        }
        const int rc = sqlite3_step(s);
        // The change count is 0 when every row of the statement was skipped.
        if (rc == SQLITE_DONE && sqlite3_changes(db_) > 0)
            inserted = true;
        if (rc != SQLITE_DONE)
            error = sqlite3_errmsg(db_);
        // Runs after a failed step too, once the message is copied, so a kept statement is ready
        // for reuse and holds no pointers to the caller's texts.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (s != full)
            sqlite3_finalize(s);
        if (rc != SQLITE_DONE)
            return false;
    }
    return true;
}

}  // namespace kalvent
