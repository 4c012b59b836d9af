#include "IFeaturePropertyProvider.h"

namespace kvon::DesignGeometry {

IFeaturePropertyProvider::~IFeaturePropertyProvider() = default;

std::shared_ptr<const DesignGeom::HAlignment> IFeaturePropertyProvider::getAlignment() const
{
    return nullptr;
}

} // namespace kvon::DesignGeometry
