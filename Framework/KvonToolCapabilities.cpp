/*
 * Asks the installed capabilities about the edit tool; without them the answer is unknown, not
 * false.
 */
#include "KvonToolCapabilities.h"

namespace kvon {

KvonToolCapabilities::~KvonToolCapabilities() = default;

std::optional<bool> KvonToolCapabilities::EditToolCurrent()
{
    const KvonToolCapabilities* capabilities = Installed();
    return capabilities ? capabilities->editToolCurrent() : std::nullopt;
}

} // namespace kvon
