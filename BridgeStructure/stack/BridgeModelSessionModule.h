#pragma once

// The bridge library's part of each model session: a stack client that
// shows the one selected bridge, pier or tunnel (or the bridge of another
// selected part) in the property stack with the panels of
// "BridgePanelSchema.json", "PierPanelSchema.json" and
// "TunnelPanelSchema.json", "DeckPanelSchema.json",
// "AbutmentPanelSchema.json", "GirderGroupPanelSchema.json" and
// "GirderPanelSchema.json", each edit one undo step ("Edit bridge", "Edit
// pier", "Edit tunnel", "Edit deck", "Edit abutment", "Edit girder group",
// "Edit girder"). The library stands below the framework: the
// selection, its changes, the undo step and the navigation come through the
// bridge service, the model and its folders through the model-core service.

#include "BridgeStackViewModelHelper.h"

#include <Oriv_Application/ISessionModule.h>
#include <Oriv_Platform/ClassFeatureID.h>

#include <signals.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace kvon {

class DimensionsSelectionSetHelper;
class PanelLayoutTemplatesCollection;
class StackClient;

class BridgeModelSessionModule : public ISessionModule {
public:
    static constexpr const char* ModuleName = "BridgeStructure::Stack";
    static constexpr const char* SessionType = "KvonModelSession";
    // Above the core stack's general properties.
    static constexpr int StackClientPriority = 1400;
    static constexpr const wchar_t* BridgePanelSchemaFile = L"BridgePanelSchema.json";
    static constexpr const wchar_t* PierPanelSchemaFile = L"PierPanelSchema.json";
    static constexpr const char* BridgeAsset = "Bridge";
    static constexpr const char* PierAsset = "Pier";
    static constexpr const wchar_t* TunnelPanelSchemaFile = L"TunnelPanelSchema.json";
    static constexpr const char* TunnelAsset = "Tunnel";
    static constexpr const wchar_t* DeckPanelSchemaFile = L"DeckPanelSchema.json";
    static constexpr const char* DeckAsset = "Deck";
    static constexpr const wchar_t* AbutmentPanelSchemaFile = L"AbutmentPanelSchema.json";
    static constexpr const char* AbutmentAsset = "Abutment";
    static constexpr const wchar_t* GirderGroupPanelSchemaFile = L"GirderGroupPanelSchema.json";
    static constexpr const char* GirderGroupAsset = "GirderGroup";
    static constexpr const wchar_t* PierFoundationPanelSchemaFile = L"PierFoundationPanelSchema.json";
    static constexpr const char* PierFoundationAsset = "PierFoundation";
    static constexpr const wchar_t* TunnelSegmentPanelSchemaFile = L"TunnelSegmentPanelSchema.json";
    static constexpr const char* TunnelSegmentAsset = "TunnelSegment";
    static constexpr const wchar_t* GirderPanelSchemaFile = L"GirderPanelSchema.json";
    static constexpr const char* GirderAsset = "Girder";

    enum class Shown { None, Bridge, Pier, Tunnel, Deck, Abutment, GirderGroup, PierFoundation, TunnelSegment, Girder };

    BridgeModelSessionModule();
    ~BridgeModelSessionModule() override;

    void onLoad() override;
    void onUnload() override;

    // Files the module's factory with the model sessions, once.
    static void Register();

    const std::shared_ptr<StackClient>& stackClient() const { return m_stackClient; }
    const std::shared_ptr<BridgeStackViewModelHelper>& shown() const { return m_helper; }

    // What the selection shows: the one selected bridge, pier, tunnel, deck,
    // abutment, girder group, girder, pier foundation or tunnel segment, or
    // the bridge of the one selected other part; invalid otherwise.
    static ClassFeatureID SelectedStructure(Shown& kind);

    // Our labels of the panel's choice lists ({text, key} items).
    static Dom BridgeTypeItems();
    static Dom DesignStandardItems();
    static Dom GirderContinuityItems();
    static Dom VolumeTypeItems();

private:
    void showSelection();
    void onModelChanged(bool selection);
    void teardown();

    std::shared_ptr<StackClient> m_stackClient;
    std::unordered_map<std::string, std::shared_ptr<PanelLayoutTemplatesCollection>> m_panels;
    std::shared_ptr<BridgeStackViewModelHelper> m_helper;
    // The shown part's dimensions card, made per part (its rows are the
    // part's own); it goes before the helper it binds to.
    std::unique_ptr<DimensionsSelectionSetHelper> m_dimensionsCard;
    signals::connection m_connection;
};

} // namespace kvon
