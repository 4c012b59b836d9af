#pragma once

// The bridge library's extension service: volumes and dimensions of the
// bridges' parts in the extension database beside the active model, and
// the look-ups the bridge editors ask of it. Registered by
// registerBridgeLibrary. Main thread; a background generation of
// dimensions makes its rows on a pool thread from values read here first.

#include <Oriv_ModelCore/IBridgeExtendedServices.h>

#include <memory>
#include <set>
#include <string>
#include <tuple>

namespace kvon {

namespace ModelCore {
class IBridgeModel;
}

class BridgeExtendedServices : public ModelCore::IBridgeExtendedServices {
public:
    void updateBridgeExtensionData(const ModelCore::FeatureIdentifier& road, int64_t modelContext,
                                   const std::vector<ClassFeatureID>& bridges) override;
    bool regenerateVolumes(int64_t modelContext, const ClassFeatureID& bridge) override;
    bool dimensionsUpdatePending(int64_t modelContext, const ModelCore::FeatureIdentifier& bridge) const override;
    bool updateDimensions(int64_t modelContext, const ModelCore::FeatureIdentifier& bridge) override;
    bool canGenerateDimensions(int64_t modelContext, const ModelCore::FeatureIdentifier& bridge) const override;
    // Without an application (no event loop) the rows are made and stored
    // before it returns.
    bool generateDimensionsInBackground(int64_t modelContext, const ModelCore::FeatureIdentifier& bridge,
                                        const void* options) override;
    bool updateGeometry(int64_t modelContext, const ModelCore::FeatureIdentifier& bridge) override;
    bool partParameters(int64_t modelContext, const ClassFeatureID& part,
                        std::map<std::wstring, Dom>& parameters) const override;
    // Numbers differ beyond a relative 1e-9; other values when their JSON does.
    bool compareParameters(const std::map<std::wstring, Dom>& stored, const std::map<std::wstring, Dom>& current,
                           std::map<std::wstring, Dom>& differences) const override;
    // A part's length is that of its line in plan and height; a tunnel
    // segment's the stretch of road it covers.
    bool generateComponentLengths(int64_t modelContext, const ClassFeatureID& structure) override;
    // One manager for the service's life, so its cache serves every card.
    std::shared_ptr<BridgeAnalysis::IBridgeGirderLineAnalysisManager> girderLineAnalysisManager() override;
    // Kept in the user's settings ("BridgeAnalysisDefaults").
    ModelCore::BridgeAnalysisUserDefaults analysisUserDefaults() const override;
    bool setAnalysisUserDefaults(const ModelCore::BridgeAnalysisUserDefaults& defaults) override;

    // The service's owner hands it its own pointer, so that a generation
    // ending after the service is gone is dropped.
    void setSelf(const std::shared_ptr<BridgeExtendedServices>& self) { m_self = self; }

private:
    struct DimensionsSource;
    struct DimensionsRecords;
    static bool collectDimensions(int64_t modelContext, const ClassFeatureID& bridge, DimensionsSource& source);
    static DimensionsRecords makeDimensions(const DimensionsSource& source);
    static bool storeDimensions(const DimensionsRecords& records);
    void finishGeneration(const DimensionsRecords& records);

    std::weak_ptr<BridgeExtendedServices> m_self;
    std::set<std::tuple<int64_t, int64_t, int64_t, std::wstring>> m_generating;
    std::shared_ptr<BridgeAnalysis::IBridgeGirderLineAnalysisManager> m_girderLineResults;
    static std::shared_ptr<ModelCore::IBridgeModel> bridgeOf(int64_t modelContext, const ClassFeatureID& id);
};

} // namespace kvon
