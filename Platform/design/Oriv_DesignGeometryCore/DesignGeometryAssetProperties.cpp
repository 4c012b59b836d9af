#include "DesignGeometryAssetProperties.h"

#include "IDesignGeometryDef.h"
#include "PresentationPlacement.h"

namespace kvon {

DesignGeometryAssetProperties::DesignGeometryAssetProperties(const std::vector<std::string>& names,
                                                             const IDesignGeometryDef* definition)
{
    for (const std::string& name : names)
        if (name == "Area") {
            auto p = std::make_shared<PresentationProperty>(name, L"Area", UT_Area);
            p->setReadOnly(true);
            m_properties.push_back(p);
        }
    update(definition);
}

void DesignGeometryAssetProperties::update(const IDesignGeometryDef* geometry)
{
    for (const auto& p : m_properties) {
        if (p->name() != "Area" || !geometry)
            continue;
        double area = 0.0;
        Vec2d centroid;
        const std::vector<Vec2d> ring = PresentationPlacement::outline(*geometry);
        if (geometry->isClosed() && PresentationPlacement::areaAndCentroid(ring, area, centroid))
            p->setLocation(centroid);
        else if (!ring.empty())
            p->setLocation(ring[ring.size() / 2]);
        p->setValue(area);
    }
}

bool DesignGeometryAssetProperties::getLocation(const std::string& name, Vec2d& location) const
{
    for (const auto& p : m_properties)
        if (p->name() == name)
            return p->getLocation(location);
    return false;
}

} // namespace kvon
