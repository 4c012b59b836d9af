#pragma once

// Base of the tools that draw new design geometry (design roads and other
// alignment-based features). Derived tools replace the factories below to
// choose their featurizer, layout configurator and property sections.
//
// Not here yet: the drawing workflow (setup, clicks, commit), the property UI
// manager and its menu.

#include <Framework/FeaturePropertySystem/ViewChangeInfo.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/ObjectInfo.h>

#include <signals.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

class DesignGeometryFeaturizerBase;

namespace Platform::Properties {
class IPropertyBindingHandler;
}

namespace DesignGeometry {
class DrawToolController;
class FeaturePropertyConfigurator;
class FeaturePropertyUiHandlerMgr;
class IDesignGeometryStateConfigurator;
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

protected:
    // A new controller on a new featurizer and configurator; the previous
    // controller's subscription goes with it.
    virtual void setup();
    // Drops the controller, its subscription and the UI manager; an
    // unfinished drawing is discarded.
    virtual void teardown();
    // The controller's layout action or element type changed.
    virtual void onActionChanged() {}

    virtual std::unique_ptr<DesignGeometry::IDesignGeometryStateConfigurator> createConfigurator() const;
    // A plain featurizer on the tool's database; null without database.
    virtual std::unique_ptr<DesignGeometryFeaturizerBase> createFeaturizer() const;
    virtual std::shared_ptr<DesignGeometry::FeaturePropertyConfigurator> createFeaturePropertyConfigurator() const;
    // The markup gizmo's handler under "_markupDataPoints" while that section
    // of the feature-property configurator is on; null when there is nothing.
    virtual std::shared_ptr<CustomBindingHandlers> createCustomBindingHandlers() const;
    // "VisibleRange" empty and "_viewDirection" "All".
    virtual std::shared_ptr<std::map<std::string, Dom>> getUiStyleConfigureOverrides() const;
    // Polygon tools close their outline.
    virtual bool forceGeometryClosed() const;
    // Compares the view with the last one reported: a changed plan view, and
    // a scale change above a tenth (always, before any scale is known).
    virtual DesignGeometryUI::ViewChangeInfo getViewInfo(float x, float y, double time);
    // The screen scale of the drawn geometry; 1 without canvas.
    virtual float currentScreenScale() const;
    // Derived tools log their usage here.
    virtual void logWendleData() const {}
    // Forgets the feature whose end the drawing would continue and drops the
    // UI manager; the shared holder is emptied only when it holds that one.
    virtual void unhighlightFeature();
    // Takes a UI manager and registers it with the shared holder; the one it
    // replaces leaves the holder as above.
    void adoptUiManager(std::shared_ptr<DesignGeometry::FeaturePropertyUiHandlerMgr> manager);
    const std::shared_ptr<DesignGeometry::FeaturePropertyUiHandlerMgr>& uiManager() const { return m_uiManager; }
    const ObjectInfo& highlightedFeature() const { return m_highlighted; }

    std::shared_ptr<DesignGeometry::DrawToolController> m_controller;
    std::shared_ptr<DesignGeometry::FeaturePropertyConfigurator> m_featurePropertyConfigurator;
    std::shared_ptr<DesignGeometry::FeaturePropertyUiHandlerMgr> m_uiManager;
    signals::connections m_controllerConnections;
    ObjectInfo m_highlighted;
    bool m_finishMarked = false;
    bool m_lastPlanView = false;
    float m_lastScreenScale = 0.0f;
};

} // namespace kvon
