#pragma once

// The bridge plug-in's module of each model session: it answers the
// document's bridge requests that lay structures out in the view. A road
// menu's "Add Structure" sets "CreateNewStructure" to the road and the kind
// of structure; the module then starts the creator tool on the view. The
// edit tool sets "CGizmo" ("CTGizmo") to a selected bridge's (tunnel's)
// part; the module adds its grips to that tool. A right-click on a selected
// bridge part sets "MComponent" ("MTComponent" on a tunnel's part): the
// module adds the part's entries to the edit tool's menu. "TCEnvelope" shows (hides) a bridge's clearance
// envelopes with the edit tool's gizmos; "GCEnvelope" names that bridge.
// "TGAnalysis" shows (hides) the girder lines of the selected part's bridge
// marked by its girder-line analysis.
// Main thread.

#include <Framework/KvonModelSessionModule.h>

#include <Oriv_ModelCore/FeatureType.h>
#include <Oriv_Platform/ClassFeatureID.h>

#include <QPointer>

#include <memory>

namespace kvon {

class Dom;
class EditTool;
class KvonView;
class StructureCreatorTool;

namespace Platform::Properties {
class Property;
}

class BridgeStructureUiModule : public KvonModelSessionModule {
public:
    static constexpr const char* ModuleName = "BridgeStructureUi";

    BridgeStructureUiModule();
    ~BridgeStructureUiModule() override;

    void onLoad() override;
    void onUnload() override;

    // Starts laying out a bridge or tunnel on the road; false when nothing
    // started (no view, a road that cannot be read, a cancelled style).
    bool startCreator(const ClassFeatureID& road, ModelCore::FeatureType type);
    // The running creator tool; null when none runs.
    StructureCreatorTool* creatorTool() const { return m_creator.get(); }

private:
    void onCreateNewStructure(const Dom& request);
    void onPushGizmo(const Dom& request);
    void onOpenPartMenu(const Dom& request);
    void onOpenTunnelPartMenu(const Dom& request);
    void onToggleEnvelope(const Dom& request);
    // Replaces the tool's clearance envelope with the shown bridge's, if any.
    void showEnvelope(EditTool* tool);
    void onToggleGirderLines(const Dom& request);
    // Replaces the tool's girder lines with those of the bridge of the
    // single selected part while they are switched on.
    void showGirderLines(EditTool* tool);
    void endCreator();
    KvonView* targetView() const;

    std::shared_ptr<Platform::Properties::Property> m_createRequest;
    std::shared_ptr<Platform::Properties::Property> m_bridgeGizmoRequest;
    std::shared_ptr<Platform::Properties::Property> m_tunnelGizmoRequest;
    std::shared_ptr<Platform::Properties::Property> m_partMenuRequest;
    std::shared_ptr<Platform::Properties::Property> m_tunnelPartMenuRequest;
    std::shared_ptr<Platform::Properties::Property> m_envelopeRequest;
    std::shared_ptr<Platform::Properties::Property> m_envelopeShown;
    ClassFeatureID m_envelopeBridge;
    std::shared_ptr<Platform::Properties::Property> m_girderLineRequest;
    bool m_girderLinesOn = false;
    // Queued work checks it: gone with the module.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::unique_ptr<StructureCreatorTool> m_creator;
    QPointer<KvonView> m_creatorView;
};

} // namespace kvon
