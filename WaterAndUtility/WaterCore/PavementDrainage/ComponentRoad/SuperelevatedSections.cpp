#include "SuperelevatedSections.h"

#include <Oriv_CrossSectionGeometry/AssemblyCrossSection.h>
#include <Oriv_ModelCore/IRoadModel.h>

#include <algorithm>
#include <cmath>

namespace kvon {

namespace {

namespace cm = vrex::api::ComponentModel;
namespace se = ModelCore::Superelevation;

// The components superelevation turns: the travelled way, the faces the
// cross-section kit gives kind 0.
bool sssTurns(const cm::CrossSectionPart& part)
{
    return part.definitionId.find(L"Lane") != std::wstring::npos
           || part.definitionId.find(L"Shoulder") != std::wstring::npos;
}

} // namespace

SuperelevatedSectionSource::SuperelevatedSectionSource(std::shared_ptr<ComponentRoadSectionSource> sections,
                                                       std::vector<se::CurveData> curves)
    : m_sections(std::move(sections)), m_curves(std::move(curves))
{
}

std::shared_ptr<ComponentRoadSectionSource>
SuperelevatedSectionSource::wrap(const ModelCore::IRoadModel& road, std::shared_ptr<ComponentRoadSectionSource> sections)
{
    // Sections already tilted are not tilted again.
    if (!sections || dynamic_cast<const SuperelevatedSectionSource*>(sections.get()))
        return sections;
    const auto superelevation = road.superelevation();
    std::vector<se::CurveData> curves = superelevation ? superelevation->getAllCurvesSuperElevData()
                                                       : std::vector<se::CurveData>();
    if (curves.empty())
        return sections;
    return std::make_shared<SuperelevatedSectionSource>(std::move(sections), std::move(curves));
}

std::shared_ptr<ComponentRoadSectionSource> SuperelevatedSectionSource::forRoad(const ModelCore::IRoadModel& road,
                                                                                const StyleManager& styles,
                                                                                const Database* db)
{
    return wrap(road, ComponentRoadSectionSource::ForRoad(road, styles, db));
}

bool SuperelevatedSectionSource::sectionAt(double station, cm::AssemblyCrossSection& section) const
{
    if (!m_sections->sectionAt(station, section))
        return false;
    double left = 0.0, right = 0.0;
    if (section.valid() && tiltsAt(m_curves, station, left, right))
        tilt(section, left, right);
    return true;
}

bool SuperelevatedSectionSource::assemblyAt(double station, cm::Assembly& assembly) const
{
    return m_sections->assemblyAt(station, assembly);
}

const cm::Toolkit& SuperelevatedSectionSource::toolkit() const
{
    return m_sections->toolkit();
}

bool SuperelevatedSectionSource::tiltsAt(const std::vector<se::CurveData>& curves, double station, double& left,
                                         double& right)
{
    left = right = 0.0;
    // Curve by curve, so that each side's turn is measured from its own
    // curve's normal crown.
    for (const se::CurveData& curve : curves) {
        double l = 0.0, r = 0.0;
        if (!se::ISuperelevation::SideSlopesAt({curve}, station, l, r))
            continue;
        const double normal = -std::abs(curve.nominalSlope);
        left = l - normal;
        right = r - normal;
        return true;
    }
    return false;
}

void SuperelevatedSectionSource::tilt(cm::AssemblyCrossSection& section, double left, double right)
{
    // How far out each side's lanes and shoulders reach: they turn, all
    // beyond is carried.
    double reach[2] = {0.0, 0.0};
    for (const cm::CrossSectionPart& part : section.parts)
        if (sssTurns(part))
            for (const auto& [x, y] : part.outline)
                reach[x > 0.0] = std::max(reach[x > 0.0], std::abs(x));
    const double tilts[2] = {left, right};
    for (cm::CrossSectionPart& part : section.parts) {
        if (part.outline.empty())
            continue;
        for (auto& [x, y] : part.outline)
            y += tilts[x > 0.0] * std::min(std::abs(x), reach[x > 0.0]);
        part.min[1] = part.max[1] = part.outline.front().second;
        for (const auto& point : part.outline) {
            part.min[1] = std::min(part.min[1], point.second);
            part.max[1] = std::max(part.max[1], point.second);
        }
    }
}

} // namespace kvon
