#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace kalvent {

struct LineRef {
    std::uint64_t line;
    std::string_view text;
};

// Inserts protocol lines straight through SQLite's own interface on the connection Qt opened.
// A rebuild puts millions of lines in; going through Qt's bound values costs several allocations
// and a placeholder name lookup per value, most of the rebuild's processor time. The statements
// are the same fixed text with bound values as everywhere else.
class SqliteLineWriter {
  public:
    explicit SqliteLineWriter(sqlite3* db) : db_(db) {}
    ~SqliteLineWriter();
    SqliteLineWriter(const SqliteLineWriter&) = delete;
    SqliteLineWriter& operator=(const SqliteLineWriter&) = delete;

    // Inserts the lines of protocol id; existing lines are kept when skipExisting is set (else
    // they are an error). inserted is set when any line was new.
    bool Insert(long long id, const std::vector<LineRef>& lines, bool skipExisting, bool& inserted,
                std::string& error);

  private:
    sqlite3_stmt* Statement(int count, bool skipExisting, std::string& error);

    sqlite3* db_;
    // The statements of a full batch of lines, prepared once; a shorter last batch gets its own.
    sqlite3_stmt* full_[2] = {nullptr, nullptr};
};

}  // namespace kalvent
