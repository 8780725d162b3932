/*
 * Works through one list of protocols on the worker's thread and delivers each mark with its
 * ticket and its place in the list.
 */
#include "protocols/SealMarkRunner.h"

#include "plant/JournalSetup.h"

namespace kalvent {

SealMarkRunner::SealMarkRunner(Deliver deliver)
    : deliver_(std::move(deliver)), worker_([this](Request request) {
          // Read before the loop, so the marks of one list rest on the same closes.
          const JournalCloses closes = ReadJournalCloses(JournalFolder(request.paths));
          for (std::size_t k = 0; k < request.protocols.size() && !worker_.Superseded(); ++k)
              deliver_(request.ticket, k, ProtocolSealMark(request.protocols[k], request.paths, closes));
      }) {}

void SealMarkRunner::Run(std::uint64_t ticket, std::vector<std::filesystem::path> protocols,
                         DataPaths paths) {
    worker_.Post({ticket, std::move(protocols), std::move(paths)});
}

}  // namespace kalvent
