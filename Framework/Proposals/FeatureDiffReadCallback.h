#pragma once

// The reader of a store difference that only fills a DiffStat (the tile
// cache's difference, the switch's changes).

#include <Oriv_Git/FeatureDiffCollectors.h>

namespace kvon {

class FeatureDiffReadCallback : public AFeatureDiffReadCallback {
public:
    using AFeatureDiffReadCallback::AFeatureDiffReadCallback;
};

} // namespace kvon
