#pragma once

// Turns one bridge of an open model, with a selection of its girders, into
// the girder-line analysis input: general settings, the bridge with its
// superstructure and materials, and the tasks. Failures are false results;
// their reasons go to the log and the caller sees one generic text.

#include <BridgeStructure/analysis/BridgeAnalysisSource.h>
#include <BridgeStructure/analysis/BridgeAnalysisTypes.h>
#include <BridgeStructure/analysis/Input/Configuration.h>

#include <Oriv_Platform/ClassFeatureID.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kvon::ParametricPartCatalog {
class CatalogManager;
}

namespace kvon::BridgeAnalysis {

class BridgeAnalysisConfigurationManager {
public:
    BridgeAnalysisConfigurationManager(int64_t modelContext, const ClassFeatureID& bridgeId,
                                       const std::set<ClassFeatureID>& selectedGirders);

    void setCatalogManager(const std::shared_ptr<ParametricPartCatalog::CatalogManager>& manager);
    std::shared_ptr<ParametricPartCatalog::CatalogManager> catalogManager() const;

    // Generates the configuration of the bridge into `out`; on failure `out`
    // keeps what it held, hash included.
    bool generateInputAnalysisConfiguration(std::shared_ptr<Input::Configuration>& out);
    // The same from a bridge already read into plain values.
    bool generateInputAnalysisConfiguration(const BridgeAnalysisSource& bridge,
                                            std::shared_ptr<Input::Configuration>& out);

    const std::vector<std::wstring>& getLastErrors() const { return lastErrors; }

    static const wchar_t* generationFailedText();

private:
    friend class BridgeAnalysisConfigurationManagerAccess;

    bool readBridge(BridgeAnalysisSource& bridge) const;
    bool generate(const BridgeAnalysisSource& bridge, std::shared_ptr<Input::Configuration>& out);

    bool generateConfiguration(const BridgeAnalysisSource& bridge, Input::Configuration* configuration);
    bool generateConfigurationSettings(const BridgeAnalysisSource& bridge, Input::Configuration* configuration);
    bool generateBridge(const BridgeAnalysisSource& bridge, Input::Configuration* configuration);

    // The superstructure's spans, girders, girder groups and sections, and
    // the chainage they cover.
    bool generateSpans(const BridgeAnalysisSource& bridge, Input::Bridge* record, double& chainageStart,
                       double& chainageEnd);
    void addSpanGapsAndSpacings(const AnalysisGirderGroupSource& group, Input::Span& span) const;
    void mergeGirderGroups(Input::SuperStructure& superStructure,
                           std::vector<std::shared_ptr<Input::GirderGroup>>& groups) const;
    // One section over the whole girder from its first segment; false for a
    // girder without segments or with sliced ones.
    bool generateDefaultSections(const AnalysisGirderGroupSource& group, const AnalysisGirderSource& girder,
                                 std::vector<std::shared_ptr<Input::Section>>& sections,
                                 std::vector<std::shared_ptr<Input::Section>>& girderSections,
                                 std::vector<std::shared_ptr<Input::SectionLocation>>& locations);

    // The roadway's traffic, carriageway, chainages, road type, horizontal
    // elements and vertical profile.
    static void getRoadDetails(const BridgeAnalysisSource& bridge, Input::Roadway& roadway);

public:
    static std::wstring girderGroupDisplayName(const std::wstring& name, int position, int64_t featureId);
    static std::wstring girderDisplayName(const std::wstring& name, int index, int count);
    // A section ID of the analysis's own library (not of our "399" range).
    static bool isStdLibrarySectionID(const std::string& id);

private:
    bool generateMaterials(const BridgeAnalysisSource& bridge, Input::Bridge* record);
    void purgeMaterials(std::shared_ptr<Input::Bridge>& record);
    void removeMaterialOfType(std::vector<std::shared_ptr<Input::Material>>& materials,
                              ConcreteMaterialType role);
    void removeMaterialOfType(std::vector<std::shared_ptr<Input::Material>>& materials, MaterialType type);

    bool generateCreateBridgeTask(const BridgeAnalysisSource& bridge, Input::Configuration* configuration);
    bool generateDesignGirdersTasks(const BridgeAnalysisSource& bridge, Input::Configuration* configuration);

    bool isGirderLineSelected(const Input::GirderLine& line) const;
    bool isGirderLineSpanSelected(const Input::GirderLine& line, const Input::GirderLineSpan& span) const;

    int32_t nextSectionNumber = 1;
    ClassFeatureID bridgeId;
    std::set<ClassFeatureID> selectedGirders;
    std::set<std::wstring> selectedGirderIds;
    int64_t modelContext = 0;
    bool tessalyMode = false;
    std::shared_ptr<ParametricPartCatalog::CatalogManager> m_catalogManager;
    std::vector<std::wstring> lastErrors;
    std::map<std::wstring, std::wstring> slabMaterialByGirder;
    std::map<std::wstring, std::wstring> slabForSteelMaterialByGirder;
    std::map<std::wstring, std::wstring> precastFinalMaterialByGirder;
    std::map<std::wstring, std::wstring> precastTransferMaterialByGirder;
    std::map<std::wstring, std::wstring> tendonMaterialByGirder;
    std::map<std::wstring, ConcreteMaterialType> concreteMaterialRoles;
};

} // namespace kvon::BridgeAnalysis
