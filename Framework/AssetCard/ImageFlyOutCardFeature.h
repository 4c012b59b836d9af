#pragma once

// The UI feature behind every image fly-out card ("ImageFlyOutCardFeature").

#include <Framework/AssetCard/AssetCardFeature.h>

namespace kvon {

class ImageFlyOutCardFeature : public AssetCardFeature {
public:
    ImageFlyOutCardFeature();
    ~ImageFlyOutCardFeature() override;
};

} // namespace kvon
