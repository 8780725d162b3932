#include "database/DatabaseSchema.h"

namespace kalvent {

std::vector<std::string> CreateTableStatements(SqlDialect dialect) {
    const bool pg = dialect == SqlDialect::Postgres;
    // Times are "YYYY-MM-DD hh:mm:ss" text ('' when unknown) so that both databases compare and
    // sort them alike, and the list of a search has the same order everywhere.
    return {
        std::string("CREATE TABLE IF NOT EXISTS kalvent_protocols (") +
            (pg ? "id BIGSERIAL PRIMARY KEY" : "id INTEGER PRIMARY KEY") +
            ", installation INTEGER NOT NULL, file TEXT NOT NULL, batch_counter INTEGER, batch BIGINT, "
            "product BIGINT, program INTEGER, program_name TEXT NOT NULL DEFAULT '', "
            "start_time TEXT NOT NULL DEFAULT '', end_time TEXT NOT NULL DEFAULT '', "
            "data_lines INTEGER NOT NULL DEFAULT 0, core_max INTEGER, UNIQUE (installation, file))",
        // The line's bytes as the recorder wrote them (ISO 8859-1, possibly damaged): a copy, not
        // a text the database would want to re-encode or refuse.
        std::string("CREATE TABLE IF NOT EXISTS kalvent_protocol_lines (protocol BIGINT NOT NULL "
                    "REFERENCES kalvent_protocols (id) ON DELETE CASCADE, line BIGINT NOT NULL, text ") +
            (pg ? "BYTEA" : "BLOB") + " NOT NULL, PRIMARY KEY (protocol, line))" +
            (pg ? "" : " WITHOUT ROWID"),
        "CREATE INDEX IF NOT EXISTS kalvent_protocols_start ON kalvent_protocols (start_time)",
        "CREATE INDEX IF NOT EXISTS kalvent_protocols_installation ON kalvent_protocols (installation, "
        "start_time)",
        "CREATE INDEX IF NOT EXISTS kalvent_protocols_program ON kalvent_protocols (program, start_time)",
        "CREATE INDEX IF NOT EXISTS kalvent_protocols_batch ON kalvent_protocols (batch)",
        "CREATE INDEX IF NOT EXISTS kalvent_protocols_product ON kalvent_protocols (product)",
    };
}

std::vector<std::string> DropTableStatements() {
    return {"DROP TABLE IF EXISTS kalvent_protocol_lines", "DROP TABLE IF EXISTS kalvent_protocols"};
}

std::string InsertLinesStatement(int count, bool skipExisting) {
    std::string sql = "INSERT INTO kalvent_protocol_lines (protocol, line, text) VALUES ";
    for (int k = 0; k < count; ++k)
        sql += k == 0 ? "(?, ?, ?)" : ", (?, ?, ?)";
    if (skipExisting)
        sql += " ON CONFLICT DO NOTHING";
    return sql;
}

}  // namespace kalvent
