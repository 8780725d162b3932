#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/ProtocolDatabaseAdmin.h"

namespace kalvent {

// What the database page and the protocol page's search ask of the protocol database, each call
// on a connection of its own made on the calling thread (the user-interface thread), so that it
// never shares one with the recorder's queue.
class DatabaseAdmin final : public ProtocolDatabaseAdmin {
  public:
    explicit DatabaseAdmin(std::filesystem::path dataRoot) : dataRoot_(std::move(dataRoot)) {}

    bool CreateTables(const std::string& url, std::string& error) override;
    bool DropTables(const std::string& url, std::string& error) override;
    bool Connect(const std::string& url, bool& tablesFound, std::string& error) override;
    bool FindProtocols(const std::string& url, int installation, std::string_view text,
                       std::vector<std::string>& files, std::string& error) override;

  private:
    std::filesystem::path dataRoot_;
};

}  // namespace kalvent
