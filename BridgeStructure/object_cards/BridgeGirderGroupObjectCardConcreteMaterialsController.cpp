/*
 * Shows the concrete material of a girder group and writes single edited values to its girders.
 * initialize reads the first girder only, while an update walks the whole group. The public
 * updates all end in update(), which takes a pointer to the material member to set and a pointer
 * to the view setter to call. Girder changes are committed inside update(), and m_changed records
 * whether any of those commits succeeded; commit() then deals with the group and the bridge.
 */
#include "BridgeGirderGroupObjectCardConcreteMaterialsController.h"

#include "BridgeGirderGroupObjectCardController.h"

#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IFeatureUpdate.h>

namespace kvon {

using MaterialsView = IBridgeGirderGroupObjectCardConcreteMaterialsView;
using Material = ModelCore::BridgeGirderMaterial;

BridgeGirderGroupObjectCardConcreteMaterialsController::BridgeGirderGroupObjectCardConcreteMaterialsController(
    long long modelContext, const ClassFeatureID& group, BridgeGirderGroupObjectCardController* parent)
    : BridgeObjectCardBaseController(modelContext, group), m_parent(parent)
{
}

BridgeGirderGroupObjectCardConcreteMaterialsController::~BridgeGirderGroupObjectCardConcreteMaterialsController() =
    default;

void BridgeGirderGroupObjectCardConcreteMaterialsController::initialize(MaterialsView* view)
{
    m_view = view;
    const auto group = m_parent->girderGroup();
    const auto girders = group ? group->girders() : std::vector<std::shared_ptr<ModelCore::IBridgeGirder>>();
    // Non-null only when the list has a first girder, so testing bridge early in the condition
    // below keeps front() off an empty list.
    const auto bridge = girders.empty() ? nullptr : girders.front()->bridgeModel();
    Material material;
    // material() answers false for a steel plate girder and one without data.
    if (!m_view || !bridge || girders.front()->girderTypeNumber() != 0 || !girders.front()->material(material))
        return;
    m_view->setConcreteStrength(material.concreteStrength);
    m_view->setConcreteStrengthAtTransfer(material.concreteStrengthAtTransfer);
    m_view->setTendonStrength(material.tendonStrength);
    m_view->setTendonProofStrength(material.tendonProofStrength);
    m_view->setInitialPrestress(material.initialPrestress);
    m_view->setInitialPrestressK7(material.initialPrestressK7);
    m_view->setInitialPrestressK8(material.initialPrestressK8);
    m_view->setCurrentDesignStandard(bridge->settings().designStandard);
}

void BridgeGirderGroupObjectCardConcreteMaterialsController::update(double value, double Material::*member,
                                                                    void (MaterialsView::*show)(double))
{
    // Cleared on each call, so changed() speaks of the latest update only. It stays false when the
    // group is gone or has no concrete girder with a material.
    m_changed = false;
    const auto group = m_parent->girderGroup();
    for (const auto& girder : group ? group->girders() : std::vector<std::shared_ptr<ModelCore::IBridgeGirder>>()) {
        Material material;
        if (!girder || girder->girderTypeNumber() != 0 || !girder->material(material))
            continue;
        // The whole material was read from this girder, so replacing one member and writing it
        // back leaves its other values alone. When tendonStrength is edited, two girders with
        // concreteStrength 40 and 50 keep 40 and 50.
        material.*member = value;
        // A girder that refuses the material is passed over and the rest still get theirs. Below,
        // commit() stands left of the ||, so it runs for each girder even once m_changed is true;
        // swapped, the first success would stop the later commits.
        if (!girder->setMaterial(material))
            continue;
        // Each girder keeps its material in its own row.
        if (ModelCore::IFeatureUpdate* update = girder->getFeatureUpdate())
            m_changed = update->commit() || m_changed;
    }
    // This is the value passed in, not one read back from a girder; changed() tells whether any
    // girder took it.
    if (m_view)
        (m_view->*show)(value);
}

void BridgeGirderGroupObjectCardConcreteMaterialsController::updateConcreteStrength(double value)
{
    // Member and setter must name the same quantity. All the pairs have the same types, so the
    // compiler accepts a mismatch, which would store one value and show it as another.
    update(value, &Material::concreteStrength, &MaterialsView::setConcreteStrength);
}

void BridgeGirderGroupObjectCardConcreteMaterialsController::updateConcreteStrengthAtTransfer(double value)
{
    update(value, &Material::concreteStrengthAtTransfer, &MaterialsView::setConcreteStrengthAtTransfer);
}

void BridgeGirderGroupObjectCardConcreteMaterialsController::updateTendonStrength(double value)
{
    update(value, &Material::tendonStrength, &MaterialsView::setTendonStrength);
}

void BridgeGirderGroupObjectCardConcreteMaterialsController::updateTendonProofStrength(double value)
{
    update(value, &Material::tendonProofStrength, &MaterialsView::setTendonProofStrength);
}

void BridgeGirderGroupObjectCardConcreteMaterialsController::updateInitialPrestress(double value)
{
    update(value, &Material::initialPrestress, &MaterialsView::setInitialPrestress);
}

void BridgeGirderGroupObjectCardConcreteMaterialsController::updateInitialPrestressK7(double value)
{
    update(value, &Material::initialPrestressK7, &MaterialsView::setInitialPrestressK7);
}

void BridgeGirderGroupObjectCardConcreteMaterialsController::updateInitialPrestressK8(double value)
{
    update(value, &Material::initialPrestressK8, &MaterialsView::setInitialPrestressK8);
}

bool BridgeGirderGroupObjectCardConcreteMaterialsController::commit()
{
    const auto group = m_parent->girderGroup();
    const auto bridge = group ? group->bridgeModel() : nullptr;
    if (!bridge)
        return false;
    // The girders' materials are not passed on here, because update() has already committed them
    // one by one.
    return commitCardChanges(group.get(), *bridge);
}

} // namespace kvon
