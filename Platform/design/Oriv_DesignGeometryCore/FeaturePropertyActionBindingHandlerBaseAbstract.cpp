#include "FeaturePropertyActionBindingHandlerBaseAbstract.h"

namespace kvon::DesignGeometry {

FeaturePropertyActionBindingHandlerBaseAbstract::~FeaturePropertyActionBindingHandlerBaseAbstract() = default;

} // namespace kvon::DesignGeometry
