#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "protocols/ProtocolLineStore.h"

namespace kalvent {

// Opens the protocol database named by url ("" the local file below dataRoot); null with a
// reason when it cannot.
using ProtocolDatabaseOpener = std::function<std::unique_ptr<ProtocolLineStore>(
    const std::string& url, const std::filesystem::path& dataRoot, std::string& error)>;

// A store that opens the database when it is first needed and opens it afresh after a failure:
// a server that was down when the program started, or that restarted meanwhile, is reached again
// without the program being restarted. Opening happens on the thread that stores, which is the
// thread a database connection must stay on; Close() ends it there.
class ReopeningStore final : public ProtocolLineStore {
  public:
    ReopeningStore(ProtocolDatabaseOpener open, std::string url, std::filesystem::path dataRoot)
        : open_(std::move(open)), url_(std::move(url)), dataRoot_(std::move(dataRoot)) {}

    bool Store(const std::vector<ProtocolLineCopy>& lines, std::string& error) override;
    bool Held(const std::vector<ProtocolFileKey>& files, std::vector<HeldLines>& held,
              std::string& error) override;
    void Close() { store_.reset(); }

  private:
    // The open store, opening it when needed; null with the reason when it cannot be.
    ProtocolLineStore* Open(std::string& error);

    ProtocolDatabaseOpener open_;
    std::string url_;
    std::filesystem::path dataRoot_;
    std::unique_ptr<ProtocolLineStore> store_;
};

}  // namespace kalvent
