#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "core/Clock.h"
#include "core/InstallationRecord.h"
#include "core/InstallationTable.h"
#include "core/LastStatus.h"
#include "core/LinkControl.h"
#include "core/LoginDelay.h"
#include "core/Operator.h"
#include "core/PassCodes.h"
#include "core/ProtocolDatabaseAdmin.h"
#include "journal/Journal.h"
#include "platform/DataPaths.h"
#include "platform/RuntimeSettings.h"
#include "texts/BlockFile.h"
#include "texts/TextStore.h"

namespace kalvent {

inline constexpr int kRelayParameterSize = 1920;
inline constexpr int kParameterFileSize = 2850;
inline constexpr int kBatchNumberSize = 96;

// The process-wide state of one plant: what the classic program kept in global singletons.
// The programs create one; tests create a fresh one per case. Lives for the whole run.
class Context {
  public:
    Context(RuntimeSettings settings, Operator& op, const Clock& clock);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    RuntimeSettings settings;
    DataPaths paths;
    Operator& op;
    const Clock& clock;

    TextStore texts;
    LinkControl linkControl;
    InstallationTable table;
    LastStatus lastStatus;
    PassCodes passCodes = PassCodes::Factory();
    // The pass-code file as passCodes were read from it: the login reads the codes again when the
    // file has changed since (codes set with kalventctl while the program runs).
    std::string passCodeFileText;
    LoginDelay loginDelay;
    std::atomic<std::int32_t> selectedInstallation{0};
    std::atomic<std::int32_t> temperatureUnit{0};  // 0 Celsius, 1 Fahrenheit

    // Raw settings blocks as loaded at start; their owners interpret them.
    std::array<std::uint8_t, kRelayParameterSize> relayParameterBlock{};
    std::array<std::uint8_t, kParameterFileSize> parameterBlock{};
    std::array<std::uint8_t, kBatchNumberSize> batchNumberBlock{};

    // The one lock for whole-block copies between parameter store, images and files.
    std::mutex blockLock;

    InstallationRecord& Record(int i) { return (*records_)[static_cast<std::size_t>(i)]; }
    const InstallationRecord& Record(int i) const { return (*records_)[static_cast<std::size_t>(i)]; }

    BlockFile& BlockFiles() { return blockFiles_; }

    // The protocol database the program writes to ("" the local file) and what the pages may ask
    // of it; databaseAdmin is null when the program has no database library. Set at start.
    std::string databaseUrl;
    bool databaseWrite = false;
    ProtocolDatabaseAdmin* databaseAdmin = nullptr;

    // The event journal, when the program keeps one (see StartJournal); null in most tests.
    // Declared after the texts its fault message uses, so it is destroyed (and writes out what
    // is queued) while they still exist.
    std::unique_ptr<Journal> journal;

  private:
    std::unique_ptr<std::array<InstallationRecord, kInstallations>> records_;
    BlockFile blockFiles_;
};

}  // namespace kalvent
