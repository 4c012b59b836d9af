#include "TurningZoneViewModel.h"

#include <Oriv_ModelCore/IIntersectionModel.h>
#include <Oriv_ModelCore/IIntersectionRegionManip.h>

namespace kvon::ViewModels::Intersection {

TurningZoneViewModel::TurningZoneViewModel(int64_t session, const ClassFeatureID& junction, int region)
    : ViewModelBase(session, junction), m_region(region)
{
    for (const char* name : {kstr_curveType, kstr_radius, kstr_offset, kstr_taper})
        addEditable(name);
    for (const char* name : {kstr_minRadius, kstr_maxRadius, kstr_minOffset, kstr_maxOffset})
        addReadOnly(name);
    start();
}

TurningZoneViewModel::~TurningZoneViewModel() = default;

void TurningZoneViewModel::read(ModelCore::IIntersectionModel& model)
{
    ModelCore::IIntersectionRegionManip* regions = model.regionManip();
    const auto region = regions ? regions->region(m_region) : nullptr;
    if (!region)
        return;
    double maxRadius = 0.0;
    if (!regions->maxRadius(m_region, maxRadius))
        maxRadius = MinimumRadius;
    show(kstr_radius, Dom(region->radius));
    show(kstr_minRadius, Dom(MinimumRadius));
    show(kstr_maxRadius, Dom(maxRadius));
    auto* settings = model.settings();
    if (!settings)
        return;
    const ModelCore::IntersectionCurbReturnSettings s = settings->curbReturn(m_region);
    show(kstr_curveType, Dom(s.curveType == 1 ? kstr_curveTypeEnum_simpleCurveWithTaper : kstr_curveTypeEnum_simpleCurve));
    show(kstr_offset, Dom(s.offset));
    show(kstr_minOffset, Dom(0.0));
    show(kstr_maxOffset, Dom(settings->maxCurbReturnOffset(m_region)));
    show(kstr_taper, Dom(s.taper));
}

bool TurningZoneViewModel::apply(ModelCore::IIntersectionModel& model, const std::string& name, const Dom& value)
{
    ModelCore::IIntersectionRegionManip* regions = model.regionManip();
    if (name == kstr_radius) {
        double maxRadius = 0.0;
        const double radius = value.asDouble(-1.0);
        return regions && value.isNumber() && radius >= MinimumRadius && regions->maxRadius(m_region, maxRadius)
               && radius <= maxRadius && regions->setRadius(m_region, radius);
    }
    auto* settings = model.settings();
    if (!settings)
        return false;
    ModelCore::IntersectionCurbReturnSettings s = settings->curbReturn(m_region);
    if (name == kstr_curveType && value.asString() == kstr_curveTypeEnum_simpleCurve)
        s.curveType = 0;
    else if (name == kstr_curveType && value.asString() == kstr_curveTypeEnum_simpleCurveWithTaper)
        s.curveType = 1;
    else if (name == kstr_offset && value.isNumber())
        s.offset = value.asDouble();
    else if (name == kstr_taper && value.isNumber())
        s.taper = value.asDouble();
    else
        return false;
    return settings->setCurbReturn(m_region, s);
}

std::vector<ViewModelBase::NavigationEntry> TurningZoneViewModel::getSiblingsNavigation(std::string& selected,
                                                                                      const std::string& prefix,
                                                                                      const std::string& label) const
{
    // Every corner with a curb return; a pick of one shows its junction.
    return partSiblings(selected, prefix, label, m_region, true, false,
                        [](ModelCore::IIntersectionModel& model, int region, bool) {
                            const auto found = model.regionReader()->region(region);
                            return found && found->hasRadius;
                        });
}

} // namespace kvon::ViewModels::Intersection
