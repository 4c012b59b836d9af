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
    // A girder's parametric values per proportion of its length, as its
    // sections were made; the steel features read them.
    using ParametricValues = std::map<std::wstring, double>;
    using ValuesByProportion = std::map<double, ParametricValues>;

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
    // What the bridge lacks for an analysis (a strength or thickness of 0),
    // one sentence each naming the property to enter; empty when nothing.
    static std::vector<std::wstring> missingInputs(const BridgeAnalysisSource& bridge);

    static const wchar_t* generationFailedText();

private:
    friend class BridgeAnalysisConfigurationManagerAccess;

    // Before the bridge is read: a girder without a length lays the bridge
    // out again; dimensions the extension database does not keep for this
    // state of the bridge are written. Both pass without the service.
    bool generateGirderLengths(const ModelCore::IBridgeModel& model) const;
    bool generateDimensions(const ModelCore::IBridgeModel& model) const;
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
    using SectionList = std::vector<std::shared_ptr<Input::Section>>;
    using LocationList = std::vector<std::shared_ptr<Input::SectionLocation>>;

    // The three ways of describing a girder's sections, tried in this order:
    // one section over the whole girder from its first segment (none with
    // sliced segments); a section per pair of segments whose ends match; a
    // section per segment, varying between slices. Each appends the
    // sections new to `sections`, gives the girder's own and its locations,
    // and changes `sections` only when it succeeds.
    bool generateDefaultSections(const AnalysisGirderGroupSource& group, const AnalysisGirderSource& girder,
                                 SectionList& sections, SectionList& girderSections, LocationList& locations,
                                 ValuesByProportion& values);
    bool generateUniformSections(const AnalysisGirderGroupSource& group, const AnalysisGirderSource& girder,
                                 SectionList& sections, SectionList& girderSections, LocationList& locations,
                                 ValuesByProportion& values);
    bool generateSlicedSections(const AnalysisGirderGroupSource& group, const AnalysisGirderSource& girder,
                                SectionList& sections, SectionList& girderSections, LocationList& locations,
                                ValuesByProportion& values);
    // A new section of one segment, numbered, with its dimensions, design
    // type and slab limits; false when its outline is wanted but unusable.
    std::shared_ptr<Input::Section> makeSection(const AnalysisGirderGroupSource& group,
                                                const AnalysisGirderSource& girder,
                                                const AnalysisSegmentSource& segment, bool withOutline);
    static std::shared_ptr<Input::Section> shareSection(SectionList& sections, SectionList& girderSections,
                                                        std::shared_ptr<Input::Section> section);

public:
    static void generateSectionDimensions(const ParametricValues& values, Input::SectionGirderDimensions& dimensions);
    // Web stiffeners, cross frames and bottom flange stiffeners of a steel
    // girder from its values per proportion.
    static void GetSteelGirderFeatures(const ValuesByProportion& values, Input::Girder& girder);
    // Feature locations (proportions of the span length) from spacings by
    // proportion.
    static void getGirderFeatureLocations(const std::map<double, double>& spacings, std::vector<double>& locations,
                                          double spanLength);

private:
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
