/*
 * Derives a label set from one horizontal element: its length, plus the radius when it is curved.
 * The constructor and later calls share one update, which drops the properties the element's kind
 * lacks, creates missing ones and refreshes the rest in place. Objects are matched by name, so a
 * holder of a property keeps the same object from one update to the next.
 */
#include "DesignGeometryPresentationProperties.h"

#include "PresentationPlacement.h"

#include <algorithm>

namespace kvon {

int DesignGeometryPresentationProperties::GetDesignGeometryElementEditContext(const DesignGeom::HCurve& element,
                                                                              const IDesignGeometryDef*)
{
    // A kind without a case here would also leave the switch and count as a line.
    switch (element.getHCurveType()) {
    case DesignGeom::HCurveType::Arc:
        return CurveElement;
    case DesignGeom::HCurveType::Spiral:
        return SpiralElement;
    case DesignGeom::HCurveType::Line:
        break;
    }
    return LineElement;
}

DesignGeometryPresentationProperties::DesignGeometryPresentationProperties(const DesignGeom::HCurve& element,
                                                                           const IDesignGeometryDef* definition,
                                                                           double offset)
    : m_offset(offset)
{
    update(element, definition);
}

std::shared_ptr<PresentationProperty> DesignGeometryPresentationProperties::property(const std::string& name) const
{
    for (const auto& p : m_properties)
        if (p->name() == name)
            return p;
    return nullptr;
}

void DesignGeometryPresentationProperties::update(const DesignGeom::HCurve& element, const IDesignGeometryDef*)
{
    // The element carries everything shown of it.
    const bool curved = element.getHCurveType() != DesignGeom::HCurveType::Line;
    std::vector<std::pair<std::string, double>> wanted{{"Length", element.getLength()}};
    if (curved)
        wanted.emplace_back("Radius", element.getRadius());

    // Removal comes before the refresh below: when an arc becomes a line, wanted holds just Length
    // and the old Radius goes, while Length stays the same object.
    m_properties.erase(std::remove_if(m_properties.begin(), m_properties.end(),
                                      [&](const std::shared_ptr<PresentationProperty>& p) {
                                          return std::none_of(wanted.begin(), wanted.end(), [&](const auto& w) {
                                              return w.first == p->name();
                                          });
                                      }),
                       m_properties.end());

    // Halfway is measured along the element, so a 40 m arc has its labels at 20 m of arc; both
    // properties share the point.
    const Vec2d middle = PresentationPlacement::offsetPoint(element, element.getLength() / 2.0, m_offset);
    const std::vector<Vec2d> path = element.tessellate(0.05);
    for (const auto& w : wanted) {
        auto p = property(w.first);
        if (!p) {
            // Widening the name character by character works because the names are plain ASCII.
            p = std::make_shared<PresentationProperty>(w.first, std::wstring(w.first.begin(), w.first.end()),
                                                       UT_Length, w.second);
            // Only an arc's radius is set from its label; a spiral's follows its ends.
            p->setReadOnly(!(w.first == "Radius" && element.getHCurveType() == DesignGeom::HCurveType::Arc));
            p->setFeatureOffset(m_offset);
            m_properties.push_back(p);
        }
        p->setValue(w.second);
        p->setLocation(middle);
        p->setLocationPath(path);
    }
}

} // namespace kvon
