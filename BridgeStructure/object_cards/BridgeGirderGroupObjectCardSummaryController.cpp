/*
 * Shows a girder group's name, type, shapes, girder count and length, and writes edits of the
 * name, count and shapes to the model. The group comes from the parent card controller on each
 * call, and values are read back from the model after an edit. Shape edits also refresh the card's
 * own view, since it shows the same two shapes. Name and shape edits commit their rows at once,
 * while the count is only set in the group's definition here.
 */
#include "BridgeGirderGroupObjectCardSummaryController.h"

#include "BridgeGirderGroupObjectCardController.h"
#include "BridgeObjectCardNavigationController.h"

#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IFeatureUpdate.h>

namespace kvon {

BridgeGirderGroupObjectCardSummaryController::BridgeGirderGroupObjectCardSummaryController(
    long long modelContext, const ClassFeatureID& group, BridgeGirderGroupObjectCardController* parent)
    : BridgeObjectCardBaseController(modelContext, group), m_parent(parent)
{
}

BridgeGirderGroupObjectCardSummaryController::~BridgeGirderGroupObjectCardSummaryController() = default;

void BridgeGirderGroupObjectCardSummaryController::initialize(IBridgeGirderGroupObjectCardSummaryView* view)
{
    m_view = view;
    const auto group = m_parent->girderGroup();
    const auto bridge = group ? group->bridgeModel() : nullptr;
    if (!m_view || !bridge)
        return;
    std::wstring name = group->name();
    // An unnamed group borrows the link text of the navigation, which the parent builds in its
    // constructor, before this controller exists.
    if (name.empty())
        name = m_parent->navigationController()->objectLink();
    m_view->setName(name);
    m_view->setGirderType(girderGroupType(*group));
    m_view->setExternalShape(girderGroupShape(*group, true));
    m_view->setInternalShape(girderGroupShape(*group, false));
    m_view->setNumberGirders(static_cast<unsigned int>(group->girders().size()));
    m_view->setNominalLength(group->length());
}

void BridgeGirderGroupObjectCardSummaryController::updateName(const std::wstring& name)
{
    const auto group = m_parent->girderGroup();
    if (!group)
        return;
    group->setFeatureAttribute(ModelCore::FeatureAttribute::Name, name);
    if (ModelCore::IFeatureUpdate* update = group->getFeatureUpdate())
        update->commit();
    if (m_view)
        m_view->setName(group->name());
}

bool BridgeGirderGroupObjectCardSummaryController::updateNumberGirders(unsigned int count)
{
    const auto group = m_parent->girderGroup();
    if (!group)
        return false;
    // The count the user chose stays through later layouts of the span.
    const bool taken = group->setDefinitionValue("girderCount", Dom(static_cast<int64_t>(count)))
                       && group->setDefinitionValue("girderCountEdited", Dom(true));
    // Shows the girders the group has now, not the count asked for: if 7 is set while the group
    // still has 5, the view gets 5.
    if (m_view)
        m_view->setNumberGirders(static_cast<unsigned int>(group->girders().size()));
    return taken;
}

bool BridgeGirderGroupObjectCardSummaryController::updateShape(const std::wstring& shape, bool external)
{
    const auto group = m_parent->girderGroup();
    const auto bridge = group ? group->bridgeModel() : nullptr;
    if (!bridge || girderGroupType(*group) == ModelCore::BridgeModel::GirderSteelPlate)
        return false;
    const auto girders = group->girders();
    bool taken = true;
    for (size_t i = 0; i < girders.size() && taken; ++i) {
        // The bracket is true for the first and last girder. Of four girders, external takes
        // indexes 0 and 3, internal 1 and 2. Girders that already have the shape are skipped, and
        // if none needs a change the answer is true.
        if ((i == 0 || i + 1 == girders.size()) != external || girders[i]->partSizeId() == shape)
            continue;
        // A size the catalogue lacks, or of another kind, is refused.
        taken = girders[i]->setShape(shape);
        // Each girder is committed as soon as it takes the shape. A refusal ends the loop, so the
        // girders after it are not tried.
        if (ModelCore::IFeatureUpdate* update = taken ? girders[i]->getFeatureUpdate() : nullptr)
            update->commit();
    }
    // Read from the model after the loop, whatever its outcome, so both views show the shapes in
    // force and not the one asked for.
    const std::wstring outer = girderGroupShape(*group, true);
    const std::wstring inner = girderGroupShape(*group, false);
    if (m_view) {
        m_view->setExternalShape(outer);
        m_view->setInternalShape(inner);
    }
    // The card's view is null until the parent's initialize has been given one.
    if (IBridgeGirderGroupObjectCardView* card = m_parent->view()) {
        card->setExternalShape(outer);
        card->setInternalShape(inner);
    }
    return taken;
}

bool BridgeGirderGroupObjectCardSummaryController::updateExternalShape(const std::wstring& shape)
{
    return updateShape(shape, true);
}

bool BridgeGirderGroupObjectCardSummaryController::updateInternalShape(const std::wstring& shape)
{
    return updateShape(shape, false);
}

bool BridgeGirderGroupObjectCardSummaryController::commit(std::set<short>& affectedClassIds, BBox2d& extent,
                                                          bool generateLengths)
{
    return m_parent->commit(affectedClassIds, extent, generateLengths);
}

} // namespace kvon
