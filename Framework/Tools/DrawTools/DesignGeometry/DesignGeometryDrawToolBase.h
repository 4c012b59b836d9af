#pragma once

// Base of the tools that draw new design geometry (design roads and other
// alignment-based features) point by point on the terrain, or continue one
// from an end. The geometry lives in the core's draw controller; the tool
// turns clicks and keys into its calls, snaps points, shows the property UI
// of the drawn (or the continuable) feature through a UI handler manager and,
// at the end, stores the feature as one undo step "New feature" and selects
// it. Derived tools replace the factories below to choose their featurizer,
// layout configurator and property sections. The tool's local edit frame
// sits on the geometry's reference point, so local points are the
// controller's. Main thread.

#include <Framework/FeaturePropertySystem/ViewChangeInfo.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/ObjectInfo.h>

#include <signals.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kvon {

class DesignGeometryDrawContextMenu;
class DesignGeometryFeaturizerBase;

namespace Platform::Properties {
class IPropertyBindingHandler;
}

namespace DesignGeometry {
class DrawToolController;
class FeaturePropertyConfigurator;
class FeaturePropertyUiHandlerMgr;
class IDesignGeometryStateConfigurator;
class IFeaturePropertyProvider;
struct PointData;
} // namespace DesignGeometry

class DesignGeometryDrawToolBase : public DrawToolBase {
    Q_OBJECT

public:
    using CustomBindingHandlers =
        std::map<std::string, std::vector<std::shared_ptr<Platform::Properties::IPropertyBindingHandler>>>;

    explicit DesignGeometryDrawToolBase(QObject* parent = nullptr);
    // Named "DesignGeometryDrawTool.<tool name>".
    explicit DesignGeometryDrawToolBase(std::shared_ptr<DrawToolSettings> settings, QObject* parent = nullptr);
    ~DesignGeometryDrawToolBase() override;

    // The context menu's "End Draw": the drawing ends at the next release.
    virtual void markFinished();
    bool isFinishMarked() const { return m_finishMarked; }

    std::shared_ptr<DesignGeometry::DrawToolController> getDrawToolController() const { return m_controller; }
    std::shared_ptr<DrawToolSettings> getDrawToolSettings() const { return Settings(); }
    // A controller exists and its first point was placed.
    bool isDrawingStarted() const;
    bool isDrawStyleEditable() const { return m_drawStyleEditable; }
    void setDrawStyleEditable(bool editable) { m_drawStyleEditable = editable; }

    void setSuspended(bool suspended) override;
    void becameActive() override;
    void animate(double elapsed) override;
    bool isOneShot() override { return true; }
    void SetDrawStyle(const wchar_t* style) override;
    void updateCursor(bool active) override;

    bool OnMouseButtonDoubleClick(QMouseEvent* event) override;
    bool OnMousePosition(QMouseEvent* event) override;
    bool OnMouseButtonUp(QMouseEvent* event) override;
    bool OnKeyDown(QKeyEvent* event) override;
    void OnViewCursorEnter() override;
    void OnViewCursorLeave() override;

Q_SIGNALS:
    // The controller holds the drawing's first point, or the road it goes on from.
    void drawingInitialized();

public Q_SLOTS:
    // Finishes a started drawing, else cancels it; clears the finished mark.
    void onEndDraw();
    void onUndo();

protected:
    void ShowContextMenu(QMouseEvent* event) override;

    // A new controller on a new featurizer and configurator; the previous
    // controller's subscription goes with it.
    virtual void setup();
    // Hides the user notification, drops the controller, its subscription,
    // the UI manager and the highlight; an unfinished drawing is discarded.
    virtual void teardown();
    virtual void startDraw();
    virtual void cancelDraw();
    // Closes an area, commits the feature, and when it was stored sets the
    // undo step, regenerates, selects it and logs; actionFinished always.
    virtual void finishDraw();
    // The controller's layout action or element type changed: the UI
    // manager's custom handlers are renewed (the manager made the first
    // time) and the geometry points for the screen scale taken again.
    virtual void onActionChanged();

    virtual std::unique_ptr<DesignGeometry::IDesignGeometryStateConfigurator> createConfigurator() const;
    // A plain featurizer on the tool's database; null without database.
    virtual std::unique_ptr<DesignGeometryFeaturizerBase> createFeaturizer() const;
    // The creation provider on a controller; empty without one.
    virtual std::shared_ptr<DesignGeometry::IFeaturePropertyProvider>
    createFeaturePropertyProvider(const std::shared_ptr<DesignGeometry::DrawToolController>& controller) const;
    virtual std::shared_ptr<DesignGeometry::IFeaturePropertyProvider> createFeaturePropertyProvider() const;
    virtual std::shared_ptr<DesignGeometry::FeaturePropertyConfigurator> createFeaturePropertyConfigurator() const;
    // The draw menu on the controller; empty without one.
    virtual std::shared_ptr<DesignGeometryDrawContextMenu> createContextMenuHandler();
    // The controller's own handlers, and the markup gizmo's handler under
    // "_markupDataPoints" while that section of the feature-property
    // configurator is on; null when there is nothing.
    virtual std::shared_ptr<CustomBindingHandlers> createCustomBindingHandlers() const;
    // "VisibleRange" empty and "_viewDirection" "All".
    virtual std::shared_ptr<std::map<std::string, Dom>> getUiStyleConfigureOverrides() const;
    // Polygon tools close their outline.
    virtual bool forceGeometryClosed() const;
    // Whether the local point is within 20 pixels (4 m to 60 m) of an end of
    // a design feature of the tool's class; `found` names it, and prepend
    // tells whether it was its start. Polygons never continue.
    virtual bool canPointBeAddedTo(const Vec3d& localPoint, ObjectInfo& found);
    // Starts the geometry: continues the highlighted feature, or begins a
    // new one at the point (world coordinates).
    virtual void initializeController(const DesignGeometry::PointData& data);
    virtual void initializeController(const Vec3d& worldPoint);
    // Shows the property UI of the feature a click would continue.
    virtual void highlightFeature(const ObjectInfo& info);
    // Forgets the feature whose end the drawing would continue and drops the
    // UI manager; the shared holder is emptied only when it holds that one.
    virtual void unhighlightFeature();
    // The point snapped by the settings' own rules; unchanged when nothing
    // snapped.
    virtual Vec3d trySnapping(const Vec3d& localPoint);
    // The view has the keyboard focus, or a floating input field is the
    // active window (so Enter or Escape typed there still reaches us).
    virtual bool shouldHandleKeyDown() const;
    virtual void handleMousePosition(const Vec3d& worldPoint, Qt::KeyboardModifiers modifiers);
    // A point placed or previewed after the first: local, snapped unless only
    // Control is held.
    Vec3d drawPoint(const Vec3d& worldPoint, Qt::KeyboardModifiers modifiers);
    virtual void handleLeftMouseButtonUp(const Vec3d& worldPoint, Qt::KeyboardModifiers modifiers);
    // Compares the view with the last one reported: a changed plan view, and
    // a scale change above a tenth (always, before any scale is known).
    virtual DesignGeometryUI::ViewChangeInfo getViewInfo(float x, float y, double time);
    // The screen scale of the drawn geometry, else of the camera's target;
    // 1 without canvas.
    virtual float currentScreenScale() const;
    // Derived tools log their usage here.
    virtual void logWendleData() const {}

    bool isForbidden() const { return m_forbidden; }
    void setForbidden(bool forbidden) { m_forbidden = forbidden; }
    bool isPrepend() const { return m_prepend; }
    void setPrepend(bool prepend) { m_prepend = prepend; }
    bool hasHighlightedFeature() const { return m_highlighted.valid(); }
    ObjectInfo getHighlightedFeature() const { return m_highlighted; }
    bool isFeatureHighlighted(const ObjectInfo& info) const { return info.valid() && info == m_highlighted; }
    // Places the local edit frame on a world point; the point in the
    // model's coordinates.
    Vec3d initCoordinateSystem(const Vec3d& worldPoint);
    // "ConfigFile" of the settings inside the model's "DrawTools/" folder;
    // empty without the key or without model folder.
    std::wstring getConfigFilePath() const;
    // The undo step and class signals on the main thread once the commit has
    // returned, then the changed extent (local) regenerated.
    // `more`: further regions in model coordinates (junctions the new road made).
    void commitAndRegen(const std::set<short>& classes, const BBox<2, double>& localBox,
                        const std::map<short, std::vector<BBox<2, double>>>& more = {});
    void updateSelection(const ObjectInfo& info);
    // Pixels per metre at the local point; 1 without view.
    double computePixelsInOneMeter(const Vec3d& localPoint) const;
    // The metres 20 pixels cover at the geometry point nearest the eye on
    // screen; 0 when there is none.
    float computeScreenScaleFromGeometry() const;
    // The view's floating input field or another widget over the view has
    // the pointer; false without view.
    bool isMouseOverStack() const;
    // A UI manager on the controller's provider, custom handlers and menu;
    // none when one of them is empty.
    void initializeUiManager();
    // Takes a UI manager and registers it with the shared holder; the one it
    // replaces leaves the holder as above.
    void adoptUiManager(std::shared_ptr<DesignGeometry::FeaturePropertyUiHandlerMgr> manager);
    const std::shared_ptr<DesignGeometry::FeaturePropertyUiHandlerMgr>& uiManager() const { return m_uiManager; }
    const ObjectInfo& highlightedFeature() const { return m_highlighted; }
    const std::vector<Vec3d>& geometryPoints() const { return m_geometryPoints; }

    std::shared_ptr<DesignGeometry::DrawToolController> m_controller;
    std::shared_ptr<DesignGeometry::FeaturePropertyConfigurator> m_featurePropertyConfigurator;
    std::shared_ptr<DesignGeometry::FeaturePropertyUiHandlerMgr> m_uiManager;
    std::shared_ptr<CustomBindingHandlers> m_customBindingHandlers;
    signals::connections m_controllerConnections;
    ObjectInfo m_highlighted;
    // The loaded feature whose property UI shows while it is highlighted.
    std::shared_ptr<DesignGeometry::DrawToolController> m_highlightController;
    bool m_doubleClickPending = false;
    bool m_drawStyleEditable = true;
    bool m_finishMarked = false;
    bool m_prepend = false;
    bool m_forbidden = false;
    bool m_lastPlanView = false;
    float m_lastScreenScale = 0.0f;
    std::vector<Vec3d> m_geometryPoints;
    Vec<2, float> m_lastMouse{0.0f, 0.0f};
    bool m_mouseInView = false; // a move seen since the pointer last left
};

} // namespace kvon
