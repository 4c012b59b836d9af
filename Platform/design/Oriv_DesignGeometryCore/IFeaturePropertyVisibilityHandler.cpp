#include "IFeaturePropertyVisibilityHandler.h"

namespace kvon::DesignGeometry {

IFeaturePropertyVisibilityHandler::~IFeaturePropertyVisibilityHandler() = default;

} // namespace kvon::DesignGeometry
