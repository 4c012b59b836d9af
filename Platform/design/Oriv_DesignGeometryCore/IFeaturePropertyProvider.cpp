#include "IFeaturePropertyProvider.h"

namespace kvon::DesignGeometry {

IFeaturePropertyProvider::~IFeaturePropertyProvider() = default;

std::shared_ptr<const DesignGeom::HAlignment> IFeaturePropertyProvider::getAlignment() const
{
    return nullptr;
}

bool IFeaturePropertyProvider::onSelectionChanged(const Dom&)
{
    return false;
}

std::string IFeaturePropertyProvider::propertyLevel(const FeatureProperty&) const
{
    return std::string();
}

} // namespace kvon::DesignGeometry
