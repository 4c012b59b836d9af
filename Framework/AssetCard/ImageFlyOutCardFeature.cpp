/*
 * Passes its fixed feature name to the AssetCardFeature base and adds nothing more.
 */
#include "ImageFlyOutCardFeature.h"

namespace kvon {

ImageFlyOutCardFeature::ImageFlyOutCardFeature() : AssetCardFeature("ImageFlyOutCardFeature") {}

ImageFlyOutCardFeature::~ImageFlyOutCardFeature() = default;

} // namespace kvon
