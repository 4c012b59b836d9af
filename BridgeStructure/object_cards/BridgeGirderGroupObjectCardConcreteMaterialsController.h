#pragma once

// The girder group card's concrete materials: the seven values of its
// concrete girders' material. Ranges and which prestress values a standard
// offers are the view's (it is given the bridge's design standard).

#include "BridgeObjectCardBaseController.h"

namespace kvon {

namespace ModelCore {
struct BridgeGirderMaterial;
}

class BridgeGirderGroupObjectCardController;
class IBridgeGirderGroupObjectCardConcreteMaterialsView;

class BridgeGirderGroupObjectCardConcreteMaterialsController : public BridgeObjectCardBaseController {
public:
    BridgeGirderGroupObjectCardConcreteMaterialsController(long long modelContext, const ClassFeatureID& group,
                                                           BridgeGirderGroupObjectCardController* parent);
    BridgeGirderGroupObjectCardConcreteMaterialsController(const BridgeGirderGroupObjectCardConcreteMaterialsController&) =
        default;
    BridgeGirderGroupObjectCardConcreteMaterialsController&
    operator=(const BridgeGirderGroupObjectCardConcreteMaterialsController&) = default;
    ~BridgeGirderGroupObjectCardConcreteMaterialsController() override;

    BridgeGirderGroupObjectCardController* parent() const { return m_parent; }
    IBridgeGirderGroupObjectCardConcreteMaterialsView* view() const { return m_view; }
    // Shows the first girder's material and the design standard, nothing
    // when that girder is no concrete girder with a material.
    void initialize(IBridgeGirderGroupObjectCardConcreteMaterialsView* view);

    // Each writes the value to every concrete girder of the group that keeps
    // a material (others are skipped) and shows it.
    void updateConcreteStrength(double value);
    void updateConcreteStrengthAtTransfer(double value);
    void updateTendonStrength(double value);
    void updateTendonProofStrength(double value);
    void updateInitialPrestress(double value);
    void updateInitialPrestressK7(double value);
    void updateInitialPrestressK8(double value);
    // The bridge's and the group's pending changes only.
    bool commit();

    // Whether any girder took the last update's value.
    bool changed() const { return m_changed; }

private:
    void update(double value, double ModelCore::BridgeGirderMaterial::*member,
                void (IBridgeGirderGroupObjectCardConcreteMaterialsView::*show)(double));

    BridgeGirderGroupObjectCardController* m_parent = nullptr;
    IBridgeGirderGroupObjectCardConcreteMaterialsView* m_view = nullptr;
    bool m_changed = false;
};

} // namespace kvon
