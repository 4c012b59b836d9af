#pragma once

// A girder's section values as its parts keep them ("Depth",
// "TopFlangeWidth", ...), made from what its bridge is laid out with.

#include <Oriv_Json/Dom.h>

#include <vector>

namespace kvon::ModelCore {

struct BridgeLayout;

// Those the layout gives the girders.
Dom BridgeGirderSectionValues(const BridgeLayout& layout);
// The keys of those that the girders' catalogue size decides.
std::vector<const char*> BridgeGirderSizedKeys(const BridgeLayout& layout);

} // namespace kvon::ModelCore
