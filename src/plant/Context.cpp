/*
 * Builds a plant's shared state; settings is declared before paths and texts before blockFiles_,
 * because the later member is constructed from the earlier one.
 */
#include "plant/Context.h"

namespace kalvent {

Context::Context(RuntimeSettings s, Operator& o, const Clock& c)
    : settings(std::move(s)),
      paths(settings.dataRoot, settings.labRoot),
      op(o),
      clock(c),
      records_(std::make_unique<std::array<InstallationRecord, kInstallations>>()),
      blockFiles_(texts, o) {
    lastStatus.SetDefaults(paths);
}

Context::~Context() = default;

}  // namespace kalvent
