/*
 * Passes edits of a girder group's end gaps, lateral spacings and curved-in-plan flag from a view
 * to the model. The group is not kept here: initialize and the updates ask the parent card
 * controller for it each time and cope with null. An update hands its value to the group, then
 * reads the group back for the view. Nothing can be shown until initialize has stored a view, and
 * commit leaves the work to the parent.
 */
#include "BridgeGirderGroupObjectCardAttributesController.h"

#include "BridgeGirderGroupObjectCardController.h"

#include <Oriv_ModelCore/IBridgeModel.h>

namespace kvon {

BridgeGirderGroupObjectCardAttributesController::BridgeGirderGroupObjectCardAttributesController(
    long long modelContext, const ClassFeatureID& group, BridgeGirderGroupObjectCardController* parent)
    : BridgeObjectCardBaseController(modelContext, group), m_parent(parent)
{
}

BridgeGirderGroupObjectCardAttributesController::~BridgeGirderGroupObjectCardAttributesController() = default;

void BridgeGirderGroupObjectCardAttributesController::initialize(IBridgeGirderGroupObjectCardAttributesView* view)
{
    // Stored before the checks, so a null view detaches the old one and later updates still write
    // the model without showing anything.
    m_view = view;
    const auto group = m_parent->girderGroup();
    const auto bridge = group ? group->bridgeModel() : nullptr;
    if (!m_view || !bridge)
        return;
    m_view->setGirderType(girderGroupType(*group));
    m_view->setStartStation(group->startStation());
    m_view->setEndStation(group->endStation());
    m_view->setStartGap(group->startGap());
    m_view->setEndGap(group->endGap());
    m_view->setStartLateralSpacing(group->startLateralSpacing());
    m_view->setEndLateralSpacing(group->endLateralSpacing());
    m_view->setGirdersInPlan(group->curvedInPlan());
}

bool BridgeGirderGroupObjectCardAttributesController::updateStartGap(double gap)
{
    const auto group = m_parent->girderGroup();
    // The && makes a missing group answer false without a call on it. The view is refreshed even
    // after a refusal: if the group holds 0.5 and refuses 9, the view gets 0.5 back.
    const bool taken = group && group->setStartGap(gap);
    if (group && m_view)
        m_view->setStartGap(group->startGap());
    return taken;
}

bool BridgeGirderGroupObjectCardAttributesController::updateEndGap(double gap)
{
    const auto group = m_parent->girderGroup();
    const bool taken = group && group->setEndGap(gap);
    if (group && m_view)
        m_view->setEndGap(group->endGap());
    return taken;
}

bool BridgeGirderGroupObjectCardAttributesController::updateStartLateralSpacing(double spacing)
{
    const auto group = m_parent->girderGroup();
    const bool taken = group && group->setStartLateralSpacing(spacing);
    if (group && m_view)
        m_view->setStartLateralSpacing(group->startLateralSpacing());
    return taken;
}

bool BridgeGirderGroupObjectCardAttributesController::updateEndLateralSpacing(double spacing)
{
    const auto group = m_parent->girderGroup();
    const bool taken = group && group->setEndLateralSpacing(spacing);
    if (group && m_view)
        m_view->setEndLateralSpacing(group->endLateralSpacing());
    return taken;
}

void BridgeGirderGroupObjectCardAttributesController::updateGirdersInPlan(int planType) const
{
    const auto group = m_parent->girderGroup();
    if (!group)
        return;
    // The comparison turns the view's number into a flag: 1 gives true, while 0, 2 or a negative
    // number gives false.
    group->setCurvedInPlan(planType == 1);
    if (m_view)
        m_view->setGirdersInPlan(group->curvedInPlan());
}

bool BridgeGirderGroupObjectCardAttributesController::commit(std::set<short>& affectedClassIds, BBox2d& extent,
                                                             bool generateLengths)
{
    // No update above calls a commit itself, so this is the step that hands the group's edits on.
    return m_parent->commit(affectedClassIds, extent, generateLengths);
}

} // namespace kvon
