#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kalvent {

// What the pages may ask of the protocol database. The desktop program provides it when it is
// built with the database library; without one the pages offer what works without it (the file
// list, no tables). Calls come from the user-interface thread and may take as long as the
// database does; the queue that feeds the database never goes through here.
class ProtocolDatabaseAdmin {
  public:
    virtual ~ProtocolDatabaseAdmin() = default;
    // url as the page names it ("" the local file, "postgresql://USER@HOST:PORT/DATABASE").
    virtual bool CreateTables(const std::string& url, std::string& error) = 0;
    virtual bool DropTables(const std::string& url, std::string& error) = 0;
    // Connects to the database and looks for its tables without making them; false with the
    // reason when no connection can be made. A local file that does not exist is not made
    // either: connected, no tables.
    virtual bool Connect(const std::string& url, bool& tablesFound, std::string& error) = 0;
    // The protocol files (relative to the data root, '/'-separated, UTF-8) of the installation
    // whose batch, product or program number or file name holds text.
    virtual bool FindProtocols(const std::string& url, int installation, std::string_view text,
                               std::vector<std::string>& files, std::string& error) = 0;
};

}  // namespace kalvent
