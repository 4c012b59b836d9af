#pragma once

// The design-geometry editor of a design road: the core's grips, labels and
// menus of the alignment (the base), with the road's profile, cross-section,
// superelevation and design-speed grips (GripsHelper) offered every mouse,
// key and menu event first. A grip gesture those sets take ends the core's edit action, which
// the base stores as one undo step. It keeps the interaction context told
// which element is edited and follows its facet and edit events. Its
// featurizer is the road's: a horizontal edit in the core (a PI dragged, a
// radius typed) is given to the road model the panels and the profile view
// read at once, and taken back from it when the edit is. Main thread.

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryEditGizmoBase.h>

#include <memory>
#include <string>

namespace kvon {

class ActiveRoadModelFeaturizer;
class GripsHelper;
class RoadAlignmentFeaturizer;

class RoadEditGizmo : public DesignGeometryEditGizmoBase {
public:
    RoadEditGizmo(EditTool* tool, const LocalCS* localCS, const ObjectInfo& info);
    ~RoadEditGizmo() override;

    void initialize() override;
    bool OnMouseButtonDown(const MouseEvent& event) override;
    bool OnMousePosition(const MouseEvent& event) override;
    bool OnMouseButtonUp(const MouseEvent& event) override;
    bool KeyTest(int key) override;
    bool onGizmoUpdate(float x, float y, double time) override;
    Dom GetDom(const GDCallback& callback, const std::string& name, bool flag) const override;
    bool ShowContextMenu(QMouseEvent* event) override;
    void cancelGripEdit() override;
    // The PVI grip of the road's profile set, when the geometry is this gizmo's.
    ObjectInfo profilePviGrip(const std::wstring& geometryGuid, int index) const override;

    // Something of this gizmo (a grip) under the screen point.
    virtual bool isGizmoHit(const Vec2f& screen, ObjectInfo& pick);
    virtual void onFacetChanged(AppLayer::InteractionContext::eFacet facet, bool on);

    const std::shared_ptr<GripsHelper>& gripsHelper() const { return m_gripsHelper; }
    const std::string& editedElementGuid() const { return m_editedElementGuid; }

protected:
    // The road's featurizer on the edit tool's database; none without one.
    std::shared_ptr<DesignGeometry::DrawToolController> createFeaturizer() override;
    std::wstring getConfigFileName() const override { return L"roads.config"; }
    void createUIMgr() override;
    void appendToConfigurator(std::shared_ptr<DesignGeometry::FeaturePropertyConfigurator>& configurator) override;
    std::shared_ptr<CustomBindingHandlers> createCustomBindingHandlers() const override;
    // The road's provider for its constrained definition, values changeable.
    std::shared_ptr<DesignGeometry::IFeaturePropertyProvider> createFeaturePropertyProvider() const override;
    // The road's menu over the geometry this gizmo stores.
    std::shared_ptr<FeaturePropertySystemContextMenuHandler> createContextMenuHandler() const override;
    std::string getSelectedAssetClassName() const override;
    void onGripSelectionChanged(const Property* property, const Dom& value) override;
    void onHAlignmentModified(const Property* property, const Dom& value) override;
    void onHAlignmentReverted(const Property* property, const Dom& value) override;
    void onDesignGeometryModified(const ClassFeatureID& feature) override;

private:
    using Context = AppLayer::InteractionContext;
    void onContextGeometryModified(Context::eSourceOfChange source, int kind, const ClassFeatureID& id, bool final);
    // Ends the core's current edit action: the base stores it.
    void endAction();
    // The controller's featurizer as the road's; null for any other.
    RoadAlignmentFeaturizer* roadFeaturizer() const;
    // The alignment element with that GUID; an invalid id when none.
    DesignGeom::DesignGeomElementID elementOfGuid(const std::string& guid) const;

    std::shared_ptr<ActiveRoadModelFeaturizer> m_roadModelFeaturizer;
    std::shared_ptr<GripsHelper> m_gripsHelper;
    std::string m_editedElementGuid;
};

} // namespace kvon
