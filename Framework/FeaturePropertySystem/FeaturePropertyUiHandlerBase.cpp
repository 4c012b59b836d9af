#include "FeaturePropertyUiHandlerBase.h"

namespace kvon {
namespace DesignGeometry {

FeaturePropertyUiHandlerBase::~FeaturePropertyUiHandlerBase() = default;

void FeaturePropertyUiHandlerBase::createUi(const Property*, const std::shared_ptr<Property>&) {}

void FeaturePropertyUiHandlerBase::synchronize(const std::shared_ptr<PropertyList>&) {}

void FeaturePropertyUiHandlerBase::removeUi(const std::vector<std::string>&) {}

} // namespace DesignGeometry
} // namespace kvon
