/*
 * Shows and edits one widening of an intersection, identified by its region and direction, with
 * the side deciding where the values live. The lane count of a centre turn lane goes through the
 * arm manipulator, that of a curb widening through the region reader and manipulator, while the
 * transition type and radii share one settings record. read() publishes the current values;
 * apply() turns one named edit into a change of the model and returns false when the edit is
 * refused.
 */
#include "WideningZoneViewModel.h"

#include <Oriv_ModelCore/IIntersectionArmManip.h>
#include <Oriv_ModelCore/IIntersectionModel.h>
#include <Oriv_ModelCore/IIntersectionRegionManip.h>

#include <algorithm>
#include <iterator>

namespace kvon::ViewModels::Intersection {

namespace {

// The position in this array is the stored transitionType: read() uses it as an index and apply()
// saves the offset of the match. Reordering the entries would change the meaning of stored
// settings, so a new type belongs at the end.
const char* const kWzvmTransitionTypes[] = {
    WideningZoneViewModel::kstr_transitionTypeEnum_linear, WideningZoneViewModel::kstr_transitionTypeEnum_CTC,
    WideningZoneViewModel::kstr_transitionTypeEnum_CCRevC, WideningZoneViewModel::kstr_transitionTypeEnum_CRevC};

} // namespace

WideningZoneViewModel::WideningZoneViewModel(int64_t session, const ClassFeatureID& junction, int region,
                                             bool incoming, WideningSide side)
    : ViewModelBase(session, junction), m_region(region), m_incoming(incoming), m_side(side)
{
    for (const char* name : {kstr_transitionType, kstr_curve1Radius, kstr_curve2Radius, kstr_reverseCurveRadius,
                             kstr_laneCount})
        addEditable(name);
    addReadOnly(kstr_wideningSide);
    start();
}

WideningZoneViewModel::~WideningZoneViewModel() = default;

void WideningZoneViewModel::read(ModelCore::IIntersectionModel& model)
{
    show(kstr_wideningSide, Dom(int(m_side)));
    if (m_side == Center) {
        show(kstr_transitionType, Dom(kstr_transitionTypeEnum_linear));
        if (ModelCore::IIntersectionArmManip* arms = model.armManip())
            show(kstr_laneCount, Dom(arms->centerTurnLaneCount(model.armFor(m_region, m_incoming))));
    } else if (auto* reader = model.regionReader()) {
        show(kstr_laneCount, Dom(reader->wideningLaneCount(m_region, m_incoming)));
    }
    // The side and the lane count are already shown by now, so a model without settings still
    // displays them and leaves out just the radii and the curb-side transition type.
    auto* settings = model.settings();
    if (!settings)
        return;
    const ModelCore::IntersectionWideningSettings s = settings->widening(m_region, m_incoming);
    // A stored type outside the array shows nothing instead of reading past its end. A centre turn
    // lane skips this, which keeps a stored type from replacing the linear one shown above.
    if (m_side == CurbSide && s.transitionType >= 0 && s.transitionType < int(std::size(kWzvmTransitionTypes)))
        show(kstr_transitionType, Dom(kWzvmTransitionTypes[s.transitionType]));
    show(kstr_curve1Radius, Dom(s.curve1Radius));
    show(kstr_curve2Radius, Dom(s.curve2Radius));
    show(kstr_reverseCurveRadius, Dom(s.reverseCurveRadius));
}

bool WideningZoneViewModel::apply(ModelCore::IIntersectionModel& model, const std::string& name, const Dom& value)
{
    if (name == kstr_laneCount) {
        const int lanes = int(value.asInt(0));
        // Zero is refused, not taken as a request to remove the widening.
        if (!value.isNumber() || lanes < 1)
            return false;
        if (m_side == Center) {
            ModelCore::IIntersectionArmManip* arms = model.armManip();
            return arms && arms->setCenterTurnLaneCount(model.armFor(m_region, m_incoming), lanes);
        }
        ModelCore::IIntersectionRegionManip* regions = model.regionManip();
        // The count can be changed only where a curb widening already exists; the chain stops
        // before the setter otherwise, so this edit does not ask for a new one.
        return regions && regions->hasWidening(m_region, m_incoming)
               && regions->setWideningLaneCount(m_region, m_incoming, lanes);
    }
    auto* settings = model.settings();
    if (!settings)
        return false;
    // setWidening() takes the whole record, so the edit starts from the current one. A change of
    // curve1Radius then carries the other radii and the transition type along unchanged.
    ModelCore::IntersectionWideningSettings s = settings->widening(m_region, m_incoming);
    if (name == kstr_transitionType) {
        if (m_side == Center)
            return false;
        const auto* found = std::find(std::begin(kWzvmTransitionTypes), std::end(kWzvmTransitionTypes), value.asString());
        if (found == std::end(kWzvmTransitionTypes))
            return false;
        // The offset is the value to store: CCRevC stands third, so it is saved as 2 and read()
        // finds it again at index 2.
        s.transitionType = int(found - std::begin(kWzvmTransitionTypes));
    } else if (!value.isNumber()) {
        // The names still to be matched are all radii, so one number check here covers the three
        // branches below.
        return false;
    } else if (name == kstr_curve1Radius) {
        s.curve1Radius = value.asDouble();
    } else if (name == kstr_curve2Radius) {
        s.curve2Radius = value.asDouble();
    } else if (name == kstr_reverseCurveRadius) {
        s.reverseCurveRadius = value.asDouble();
    } else {
        return false;
    }
    return settings->setWidening(m_region, m_incoming, s);
}

std::vector<ViewModelBase::NavigationEntry> WideningZoneViewModel::getSiblingsNavigation(std::string& selected,
                                                                                       const std::string& prefix,
                                                                                       const std::string& label) const
{
    // Every curb-side widening of the junction; a pick of one shows its junction.
    return partSiblings(selected, prefix, label, m_region, m_incoming, true,
                        [](ModelCore::IIntersectionModel& model, int region, bool incoming) {
                            return model.regionReader()->hasWidening(region, incoming);
                        });
}

} // namespace kvon::ViewModels::Intersection
