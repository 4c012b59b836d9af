#include "IFeaturePropertyProvider.h"

namespace kvon::DesignGeometry {

IFeaturePropertyProvider::~IFeaturePropertyProvider() = default;

} // namespace kvon::DesignGeometry
