/*
 * Shows a girder's summary values and takes edits of its name and shape. The girder comes from the
 * parent on each call, and after an edit the view gets what the girder then holds, not what was
 * typed. A name is committed on the spot through the girder's feature update, while a shape is
 * only set on the girder until commit passes through the parent.
 */
#include "BridgeGirderObjectCardSummaryController.h"

#include "BridgeGirderObjectCardController.h"
#include "BridgeObjectCardNavigationController.h"

#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IFeatureUpdate.h>

namespace kvon {

BridgeGirderObjectCardSummaryController::BridgeGirderObjectCardSummaryController(
    long long modelContext, const ClassFeatureID& girder, BridgeGirderObjectCardController* parent)
    : BridgeObjectCardBaseController(modelContext, girder), m_parent(parent)
{
}

BridgeGirderObjectCardSummaryController::~BridgeGirderObjectCardSummaryController() = default;

void BridgeGirderObjectCardSummaryController::initialize(IBridgeGirderObjectCardSummaryView* view)
{
    m_view = view;
    const auto girder = m_parent->girder();
    const auto group = girder ? girder->girderGroup() : nullptr;
    if (!m_view || !group)
        return;
    std::wstring name = girder->name();
    // The view gets the same text as the navigation's link when the girder has no name.
    if (name.empty())
        name = m_parent->navigationController()->objectLink();
    double length = 0.0;
    ModelCore::BridgeModel::GirderDesignType design{};
    // Whatever a failed call left in `length` is dropped and 0 is shown; `design` is only there
    // because the call needs it.
    if (!girder->girderData(length, design))
        length = 0.0;
    m_view->setName(name);
    m_view->setGirderPosition(girderPosition(*girder));
    m_view->setShape(girder->shape());
    m_view->setGirderType(girderType(*girder));
    m_view->setGirderLength(length);
    m_view->setNumberGirders(static_cast<unsigned int>(group->girders().size()));
}

void BridgeGirderObjectCardSummaryController::updateName(const std::wstring& name)
{
    const auto girder = m_parent->girder();
    if (!girder)
        return;
    girder->setFeatureAttribute(ModelCore::FeatureAttribute::Name, name);
    // The write-back is skipped when the girder offers no update object, but the view is still
    // refreshed below.
    if (ModelCore::IFeatureUpdate* update = girder->getFeatureUpdate())
        update->commit();
    if (m_view)
        m_view->setName(girder->name());
}

bool BridgeGirderObjectCardSummaryController::updateShape(const std::wstring& shape)
{
    const auto girder = m_parent->girder();
    if (!girder || girderType(*girder) == ModelCore::BridgeModel::GirderSteelPlate)
        return false;
    const bool taken = girder->setShape(shape);
    if (m_view)
        m_view->setShape(girder->shape());
    // The shape stands in two views, the summary's and the card's, so both are refreshed, also
    // after a refusal.
    if (IBridgeGirderObjectCardView* card = m_parent->view())
        card->setShape(girder->shape());
    return taken;
}

bool BridgeGirderObjectCardSummaryController::commit(std::set<short>& affectedClassIds, BBox2d& extent,
                                                     bool generateLengths)
{
    return m_parent->commit(affectedClassIds, extent, generateLengths);
}

} // namespace kvon
