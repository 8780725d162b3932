#pragma once

#include <string>
#include <vector>

namespace kalvent {

enum class SqlDialect { Sqlite, Postgres };

// Lines per INSERT: fewer statements and round trips, well below either database's limit of
// bound values.
inline constexpr int kLinesPerStatement = 100;

// The statements that make the protocol tables and their indexes when missing, and those that
// drop them. The two dialects differ only in the types of the row number and of the line bytes.
std::vector<std::string> CreateTableStatements(SqlDialect dialect);
std::vector<std::string> DropTableStatements();

// INSERT of count lines (protocol, line, text) in one statement; conflicting lines are skipped
// when skipExisting is set. Only the number of placeholders depends on count.
std::string InsertLinesStatement(int count, bool skipExisting);

}  // namespace kalvent
