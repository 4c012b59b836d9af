/*
 * Carries a girder's start and end lateral offsets between the model and a view. Each call looks
 * the girder up afresh through the parent controller, so only the parent and view pointers are
 * kept here. An edit goes to the girder, the value read back goes to the view, and commit is
 * handed to the parent, which applies the edits to the bridge.
 */
#include "BridgeGirderObjectCardAttributesController.h"

#include "BridgeGirderObjectCardController.h"

#include <Oriv_ModelCore/IBridgeModel.h>

namespace kvon {

BridgeGirderObjectCardAttributesController::BridgeGirderObjectCardAttributesController(
    long long modelContext, const ClassFeatureID& girder, BridgeGirderObjectCardController* parent)
    : BridgeObjectCardBaseController(modelContext, girder), m_parent(parent)
{
}

BridgeGirderObjectCardAttributesController::~BridgeGirderObjectCardAttributesController() = default;

void BridgeGirderObjectCardAttributesController::initialize(IBridgeGirderObjectCardAttributesView* view)
{
    // Stored before the checks, so later updates reach this view even when the girder is not found
    // now.
    m_view = view;
    const auto girder = m_parent->girder();
    if (!m_view || !girder)
        return;
    m_view->setGirderType(girderType(*girder));
    m_view->setStartLateralOffset(girder->startOffset());
    m_view->setEndLateralOffset(girder->endOffset());
}

bool BridgeGirderObjectCardAttributesController::updateStartLateralOffset(double offset)
{
    const auto girder = m_parent->girder();
    if (!girder)
        return false;
    const bool taken = girder->setStartOffset(offset);
    // A refused offset is thus replaced in the view by the one the girder still has.
    if (m_view)
        m_view->setStartLateralOffset(girder->startOffset());
    return taken;
}

bool BridgeGirderObjectCardAttributesController::updateEndLateralOffset(double offset)
{
    const auto girder = m_parent->girder();
    if (!girder)
        return false;
    const bool taken = girder->setEndOffset(offset);
    if (m_view)
        m_view->setEndLateralOffset(girder->endOffset());
    return taken;
}

bool BridgeGirderObjectCardAttributesController::commit(std::set<short>& affectedClassIds, BBox2d& extent,
                                                        bool generateLengths)
{
    return m_parent->commit(affectedClassIds, extent, generateLengths);
}

} // namespace kvon
