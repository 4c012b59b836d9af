#pragma once

// Component-key constants shared by the draw tools.

#include <Oriv_ModelCore/TypeComponentKey.h>

#include <cstdint>
#include <string>

namespace kvon {
namespace ComponentKeys {

static const int64_t NoComponent = -1;
static const ModelCore::TypeComponentKey DefaultTypeComponentKey(1, NoComponent);
static const std::wstring Bitts = L"Bitts";

} // namespace ComponentKeys
} // namespace kvon
