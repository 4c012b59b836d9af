#include "IncrementProperties.h"

#include "ConstraintManager.h"
#include "IDesignGeometryDef.h"

#include <cmath>

namespace kvon {

IncrementProperties::IncrementProperties(double increment, const IDesignGeometryDef* definition)
    : m_increment(increment)
{
    update(definition);
}

void IncrementProperties::update(const IDesignGeometryDef* geometry)
{
    const auto manager = geometry ? geometry->getConstraintManager() : nullptr;
    std::vector<double> stations;
    if (manager && m_increment > 0.0 && manager->horizontal().length() > 0.0) {
        const auto& alignment = manager->horizontal();
        for (double k = std::ceil(alignment.startStation() / m_increment);
             k * m_increment <= alignment.endStation() + 1e-9 && stations.size() < MaxIncrements; k += 1.0)
            stations.push_back(k * m_increment);
    }
    if (m_properties.size() > stations.size())
        m_properties.resize(stations.size());
    for (std::size_t i = 0; i < stations.size(); ++i) {
        if (i == m_properties.size()) {
            auto p = std::make_shared<PresentationProperty>("Station", L"", UT_Stationing, stations[i]);
            p->setReadOnly(true);
            m_properties.push_back(p);
        }
        m_properties[i]->setValue(stations[i]);
        Vec3d at;
        if (manager->getPointAtStation(stations[i], at))
            m_properties[i]->setLocation(Vec2d(at.x, at.y));
    }
}

} // namespace kvon
