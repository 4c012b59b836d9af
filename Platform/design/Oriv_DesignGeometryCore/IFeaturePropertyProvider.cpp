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

} // namespace kvon::DesignGeometry
