#pragma once

// The roads plug-in's module of each model session: the main window's
// road controls, the property policies of component roads and
// intersections, and the regeneration that follows the Tessaly design-road
// toggle while the model is in Tessaly mode. Main thread.

#include <Framework/KvonModelSessionModule.h>

#include <signals.h>

#include <memory>

namespace kvon {

class ComponentIntersectionToolManager;
class ComponentToolManager;
class RoadCrossSectionViewPanel;

class RoadsHighwaysUiPlugin : public KvonModelSessionModule {
public:
    static constexpr const char* ModuleName = "RoadsHighwaysUiPlugin";

    RoadsHighwaysUiPlugin();
    ~RoadsHighwaysUiPlugin() override;

    void onLoad() override;
    void onUnload() override;

    // Installs the two property policies (the policy registry's callback).
    static void installRoadPropertyEditPolicies();

    // The toggle's handler: in Tessaly mode, the intersections of the whole
    // model are updated as a watched task, then the primitives recreated,
    // one undo step taken and the model regenerated on the main thread.
    // Called on another thread, it runs on the main thread later.
    void onTessalyToggleChanged();

    RoadCrossSectionViewPanel* crossSectionPanel() const { return m_crossSectionPanel.get(); }

private:
    void regenerateForTessalyToggle();
    void createCrossSectionPanel();

    signals::connections m_toggleConnections;
    // The component-road commands and tools of this model session.
    std::unique_ptr<ComponentToolManager> m_componentTools;
    // Under the development toggle Intersection value 1 only.
    std::unique_ptr<ComponentIntersectionToolManager> m_intersectionTools;
    // Lets a call posted from another thread find out the module is gone.
    std::shared_ptr<RoadsHighwaysUiPlugin*> m_self;
    std::unique_ptr<RoadCrossSectionViewPanel> m_crossSectionPanel;
};

} // namespace kvon
