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

std::vector<std::shared_ptr<Platform::Properties::IPropertyBindingHandler>>
IFeaturePropertyProvider::editBindingHandlers(const FeatureProperty&) const
{
    return {};
}

} // namespace kvon::DesignGeometry
