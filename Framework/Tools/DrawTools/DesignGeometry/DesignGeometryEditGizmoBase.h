#pragma once

// Base of the in-place edit gizmos of design geometry: on a picked feature
// whose geometry is a design alignment it makes the featurizer, the property
// provider and the property UI handler manager, which runs the grips,
// labels and menus; then it routes the edit tool's input to the manager,
// tracks the view, and commits each action the core ends as one undo step.
// The gizmo counts as done only once a commit succeeded; a refused commit
// is logged, told to the user and the UI is synchronised back to the model.
// Every step of the set-up is virtual for derived gizmos. Main thread.

#include <Framework/FeaturePropertySystem/ViewChangeInfo.h>
#include <Framework/Tools/DrawTools/EditGizmoBase.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_Visualization/ViewPoint.h>

#include <signals.h>

#include <QSize>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kvon {

class EditTool;
class FeaturePropertySystemContextMenuHandler;
class NavToolBase;
struct SelectionInfo;

namespace Platform::Properties {
class IPropertyBindingHandler;
class Property;
} // namespace Platform::Properties

namespace DesignGeometry {
class DrawToolController;
class FeaturePropertyConfigurator;
class FeaturePropertyUiHandlerMgr;
class IFeaturePropertyProvider;
} // namespace DesignGeometry

class DesignGeometryEditGizmoBase : public EditGizmoBase {
public:
    using Property = Platform::Properties::Property;
    using CustomBindingHandlers =
        std::map<std::string, std::vector<std::shared_ptr<Platform::Properties::IPropertyBindingHandler>>>;
    using DirtyRegions = std::map<short, std::vector<BBox2d>>;

    DesignGeometryEditGizmoBase(EditTool* tool, const LocalCS* localCS, const ObjectInfo& info);
    // Only the manager this gizmo holds leaves the shared holder.
    ~DesignGeometryEditGizmoBase() override;

    // Right presses and releases are the edit tool's (its menu).
    bool OnMouseButtonDown(const MouseEvent& event) override;
    bool OnMousePosition(const MouseEvent& event) override;
    bool OnMouseButtonUp(const MouseEvent& event) override;
    bool KeyTest(int key) override;
    bool onGizmoUpdate(float x, float y, double time) override;

    DrawToolBase* tool() const override;
    bool SplitFeature(float, float, bool) override { return false; }
    bool AddVertex(float, float, bool) override { return false; }
    bool AppendVertex(float, float, bool) override { return false; }
    bool RemoveVertex(float, float, bool) override { return false; }
    void GeometryChanged() override {}
    bool ShowContextMenu(QMouseEvent* event) override;
    unsigned GetGripGizmosSize() const override { return 0; }
    bool GetGripPt(unsigned, Vec3d&) const override { return false; }
    std::shared_ptr<GripGizmo> GetGripNode(const ObjectInfo&) override { return nullptr; }
    // True with a manager, so the edit tool writes no line of its own.
    bool UpdateStatusLine(QMouseEvent* event) override;
    // The gizmo's element with the grip handler's among its children.
    Dom GetDom(const GDCallback& callback, const std::string& name, bool flag) const override;

    // Loads the feature and makes the manager; inert without featurizer.
    virtual void initialize();
    virtual bool handleGizmoUpdate(float x, float y, double time, DesignGeometryUI::ViewChangeInfo& info);
    virtual void cancelGripEdit();

    const std::shared_ptr<DesignGeometry::FeaturePropertyUiHandlerMgr>& uiManager() const { return m_uiManager; }
    const ClassFeatureID& featureId() const { return m_featureId; }

    // The view-change record of an edit gizmo of `tool` (null: a plan view,
    // not dragging) at screen scale `scale`, against the plan view and scale
    // it last stored.
    static DesignGeometryUI::ViewChangeInfo viewChangeInfo(NavToolBase* tool, float scale, bool lastPlanView,
                                                           float lastScale, float x, float y, double time);

protected:
    // The controller that loads and stores the feature (its featurizer);
    // null without tool or database.
    virtual std::shared_ptr<DesignGeometry::DrawToolController> createFeaturizer();
    virtual void createUIMgr();
    // The feature class's name + ".config"; empty when the name is not a
    // plain configuration name ([A-Za-z0-9_]).
    virtual std::wstring getConfigFileName() const;
    virtual std::shared_ptr<DesignGeometry::IFeaturePropertyProvider> createFeaturePropertyProvider() const;
    virtual std::shared_ptr<FeaturePropertySystemContextMenuHandler> createContextMenuHandler() const;
    virtual void appendToConfigurator(std::shared_ptr<DesignGeometry::FeaturePropertyConfigurator>& configurator);
    virtual std::shared_ptr<CustomBindingHandlers> createCustomBindingHandlers() const;
    virtual std::shared_ptr<std::map<std::string, Dom>> getUiStyleConfigOverrideMap() const;
    virtual DesignGeometryUI::ViewChangeInfo getViewInfo(float x, float y, double time);
    // The edited outline in the tool's frame, for the screen scale.
    virtual std::vector<Vec3d> tessellateGeomPointsForScaling() const;
    // The metres 20 pixels span at the outline point nearest the eye on
    // screen (unelevated points draped); 0 when none is on screen.
    float computeScreenScaleFromGeometry() const;
    // The same, else the playground's scale at the view target; 1 without
    // a camera.
    float screenScale() const;
    // The camera moved since the last frame.
    bool isCameraInMotion();
    // Hooks bound to the core's messages and the featurizer's signal; the
    // base does nothing in them.
    virtual void onGripSelectionChanged(const Property* property, const Dom& value);
    virtual void onHAlignmentModified(const Property* property, const Dom& value);
    virtual void onHAlignmentReverted(const Property* property, const Dom& value);
    virtual void onDesignGeometryModified(const ClassFeatureID& feature);
    // The feature's class name in the active model; empty without one.
    virtual std::string getSelectedAssetClassName() const;
    // The core ended an action: one undo step, or (refused) a message and
    // the UI back in step with the model.
    virtual void onEndActionChanged(const Property* property, const Dom& value);
    virtual void onHideUiComponents(std::vector<int> kinds);
    // Fills the regions an end action changed; false when its commit was
    // refused (nothing is stored then).
    virtual bool commitEndAction(const Dom& value, DirtyRegions& dirty, QString& undoText, std::string& undoContext);
    bool isPlanView() const;
    // The whole feature as the selection of its menu and manager.
    SelectionInfo assetSelection(bool planView) const;
    // Unbinds the manager's messages and leaves the holder with it.
    void releaseUIMgr();

    signals::signal<void(DesignGeometryUI::ViewChangeInfo)> viewChanged;
    ClassFeatureID m_featureId;
    std::shared_ptr<DesignGeometry::DrawToolController> m_controller;
    std::shared_ptr<DesignGeometry::FeaturePropertyUiHandlerMgr> m_uiManager;
    EditTool* m_editTool;
    bool m_planView = true;
    float m_screenScale = 0.0f;
    std::vector<Vec3d> m_geometryPoints;
    std::optional<ViewPoint> m_lastViewPoint;
    QSize m_lastViewSize; // the canvas size at that frame
    signals::connections m_connections;
};

} // namespace kvon
