#include "FeaturePropertyUiHandlerBase.h"

namespace kvon {
namespace DesignGeometry {

FeaturePropertyUiHandlerBase::~FeaturePropertyUiHandlerBase() = default;

} // namespace DesignGeometry
} // namespace kvon
