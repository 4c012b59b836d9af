/*
 * Offers the turn arrows of one approach as a single array property and stores edits through the
 * junction's settings. read and apply share the array's layout, two leading entries and then one
 * number per lane, and have to change together. The region and direction given at construction
 * pick the approach in every call.
 */
#include "LaneGroupViewModel.h"

#include <Oriv_ModelCore/IIntersectionModel.h>

namespace kvon::ViewModels::Intersection {

LaneGroupViewModel::LaneGroupViewModel(int64_t session, const ClassFeatureID& junction, int region, bool incoming)
    : ViewModelBase(session, junction), m_region(region), m_incoming(incoming)
{
    addEditable(kstr_turnArrows);
    start();
}

LaneGroupViewModel::~LaneGroupViewModel() = default;

void LaneGroupViewModel::read(ModelCore::IIntersectionModel& model)
{
    auto* settings = model.settings();
    if (!settings)
        return;
    Dom value;
    value.toArray();
    // The solid edge is the centre line: left of an approach's lanes.
    value.append(Dom(m_incoming));
    value.append(Dom(settings->allowedTurnArrows(m_region, m_incoming)));
    // For an incoming approach with allowed set 7 and lanes 1 and 2 the array is [true, 7, 1, 2].
    for (const int arrow : settings->turnArrows(m_region, m_incoming))
        value.append(Dom(arrow));
    show(kstr_turnArrows, value);
}

bool LaneGroupViewModel::apply(ModelCore::IIntersectionModel& model, const std::string& name, const Dom& value)
{
    auto* settings = model.settings();
    // Three entries are the least that hold a lane.
    if (!settings || name != kstr_turnArrows || !value.isArray() || value.size() < 3)
        return false;
    std::vector<int> arrows;
    // The first two entries come from the model and are not stored: [true, 7, 1, 2] sets {1, 2}.
    for (size_t i = 2; i < value.size(); ++i)
        arrows.push_back(int(value[i].asInt(0)));
    return settings->setTurnArrows(m_region, m_incoming, arrows);
}

std::vector<ViewModelBase::NavigationEntry> LaneGroupViewModel::getSiblingsNavigation(std::string& selected,
                                                                                    const std::string& prefix,
                                                                                    const std::string& label) const
{
    // Every approach of the junction; a pick of one shows its junction.
    return partSiblings(selected, prefix, label, m_region, m_incoming, true,
                        [](ModelCore::IIntersectionModel&, int, bool) { return true; });
}

} // namespace kvon::ViewModels::Intersection
