#pragma once

// The cross sections of roads from their styles, for the tile mesh
// generator: a component (assembly) style, its instanced text, or a
// street whose componentStyle names one, laid out by the cross-section
// engine, each part in its material's colour. A style that names no
// assembly gives no section (the road is drawn as a ribbon); one that
// cannot be built is logged once. Plain roads and railways get the
// transitions where they meet one of another cross section.
//
// Generation threads ask at once and the style cache has no lock of its
// own: this object owns its cache and locks it. Each style id is resolved
// once and remembered.

#include <Framework/RoadTransitions.h>

#include <Oriv_CrossSectionGeometry/Toolkit.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_ModelEvaluationEngine/RoadData.h>
#include <Oriv_ModelEvaluationEngine/RoadDataFactory.h>
#include <Oriv_TransportationModel/DesignRoadModel.h>
#include <Oriv_TransportationModel/RoadSideGradings.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kvon {

class Database;
class FeatureStyleColors;
namespace ComponentModel {
struct AssemblyStyle;
}
class StyleCache;

class ComponentRoadSections {
public:
    // Styles from the styles library of `stylesFolder` (empty: the content
    // manager's top library); part colours from `colors`.
    ComponentRoadSections(const std::wstring& stylesFolder, std::shared_ptr<const FeatureStyleColors> colors);
    ~ComponentRoadSections();
    ComponentRoadSections(const ComponentRoadSections&) = delete;
    ComponentRoadSections& operator=(const ComponentRoadSections&) = delete;

    // Any thread.
    bool sectionOf(const std::wstring& styleId, TileMeshGenerator::RoadSection& section) const;

    // The stretches of a component road that keeps its own components (in
    // its definition row's design geometry): one per zone, cut where a
    // component's taper ends, each part in its material (the component's
    // own, else its definition's), with the lanes its lane zones count and
    // tapering to a bridge's deck and to a road of another width its end
    // runs on into. False when the road keeps none or a zone cannot be
    // built. Any thread.
    bool stretchesOf(const Database* db, int64_t definitionRow,
                     std::vector<TileMeshGenerator::RoadStretch>& stretches) const;

    // The models of a component road's decorations (kept in its definition
    // row's design geometry) along `line`, its drawn centreline from its
    // start station: each placement its 3-D model style's id and where the
    // style's model stands; false when it keeps none. A decoration naming
    // no 3-D model style is left out and named in the log (one whose model
    // cannot be drawn, by the placed model styles). Any thread.
    bool modelsOf(const Database* db, int64_t definitionRow, const std::vector<Vec3d>& line,
                  std::vector<TileMeshGenerator::RoadModel>& models) const;
    // A provider for TileMeshGenerator::setRoadModelProvider.
    static TileMeshGenerator::RoadModelProvider ModelProvider(std::shared_ptr<const ComponentRoadSections> sections);

    // The transitions at both ends of a plain road or railway, with its
    // and the adjoining feature's lengths (their styles' defaults where
    // none is stored). Any thread.
    bool transitionsOf(const Database* db, const ClassFeatureID& feature, TileMeshGenerator::RoadTransition& start,
                       TileMeshGenerator::RoadTransition& end) const;
    // A road's style's default transition length; negative without one
    // (automatic). Any thread.
    double defaultTransitionLengthOf(const Database& db, const ClassFeatureID& road) const;
    // A provider for RoadWidthTapers::SetDefaultLengthProvider, by each
    // model's styles folder.
    static std::function<double(const Database& db, const ClassFeatureID& road)> DefaultTransitionLengthProvider();

    // How far the section of a road styled with an assembly (its current
    // style an instanced body) reaches to each side of its line, metres,
    // and a railway half its drawn width each side; false for any other
    // road or a section that does not build. Any thread.
    bool sideWidthsOf(const Database& db, const ClassFeatureID& road, double& left, double& right) const;
    // A railway's drawn width from its style id (empty: the default
    // railway style) and track count (0 or less: the style's), metres; 0
    // when the id names no railway style. Any thread.
    double railwayWidthOf(const std::wstring& styleId, int tracks) const;
    // A provider for TileMeshGenerator::setRailwayWidthProvider.
    static TileMeshGenerator::RailwayWidthProvider
    RailwayWidthProvider(std::shared_ptr<const ComponentRoadSections> sections);
    // A provider for RoadSideGradings::SetSideWidthProvider: the sections of
    // each model's styles folder, kept for the process.
    static std::function<bool(const Database& db, const ClassFeatureID& road, double& left, double& right)>
    SideWidthProvider();
    // How far a component road's drawn section reaches to each side of its
    // line over its stations `start` to `end` (the most there, before its
    // tapers); false for a road not drawn from an assembly. Any thread.
    bool sideWidthsOver(const Database& db, const ClassFeatureID& road, double start, double end, double& left,
                        double& right) const;
    // A provider for RoadSideGradings::SetSideWidthOverProvider.
    static RoadSideGradings::SideWidthOverProvider SideWidthOverProvider();

    // A provider for TileMeshGenerator::setRoadSectionProvider that keeps
    // `sections` alive as long as the generator holds it.
    static TileMeshGenerator::RoadSectionProvider Provider(std::shared_ptr<const ComponentRoadSections> sections);
    // The same for TileMeshGenerator::setRoadStretchProvider.
    static TileMeshGenerator::RoadStretchProvider
    StretchProvider(std::shared_ptr<const ComponentRoadSections> sections);
    // The lanes of an assembly style: its parts of a "Lane" definition, each
    // side from the alignment outward; false when the style names no
    // assembly or it cannot be built.
    bool lanesOf(const std::wstring& styleId, RoadLanes& lanes) const;
    // The lanes of a component road that keeps its own components (its
    // definition row's), as they are now; false when it keeps none.
    bool keptLanesOf(const Database* db, int64_t definitionRow, RoadLanes& lanes) const;
    // A provider for RoadDataFactory::setLaneProvider: the lanes of a road's
    // own components, else of its style, by the model's styles folder.
    static RoadDataFactory::LaneProvider LaneProvider();
    // A provider for RoadDataFactory::setLaneZoneProvider: what a road's
    // lane zones add to each side by station.
    static RoadDataFactory::LaneZoneProvider LaneZoneProvider();
    // What a road's superelevation takes from its cross section (its own
    // components', else its assembly style's): the lanes' mean width, the
    // most lanes a side and their crown slope; false for a road without an
    // assembly or lanes. Any thread.
    bool superelevationInputsOf(const Database& db, const ClassFeatureID& road,
                                SuperelevationDesign::Inputs& inputs) const;
    static bool SuperelevationInputsOfSection(const vrex::api::ComponentModel::AssemblyCrossSection& built,
                                              SuperelevationDesign::Inputs& inputs);
    // A provider for DesignRoadModel::SetSuperelevationSectionProvider.
    static DesignRoadModel::SuperelevationSectionProvider SuperelevationSectionProvider();
    // The sections of the model's styles folder, one per folder and process.
    static std::shared_ptr<const ComponentRoadSections> ForModel(const Database& db);
    // The same for TileMeshGenerator::setRoadTransitionProvider.
    static TileMeshGenerator::RoadTransitionProvider
    TransitionProvider(std::shared_ptr<const ComponentRoadSections> sections);

private:
    static void lanesOfSection(const vrex::api::ComponentModel::AssemblyCrossSection& built, RoadLanes& lanes);
    // Under m_mutex.
    std::optional<TileMeshGenerator::RoadSection> resolve(const std::wstring& styleId) const;
    // The assembly of a style id, under m_mutex; null when it names none.
    // `instanced` keeps an instanced style's assembly alive.
    const vrex::api::ComponentModel::Assembly*
    assemblyOf(const std::wstring& styleId, std::unique_ptr<ComponentModel::AssemblyStyle>& instanced) const;
    // A road that keeps no components of its own but has lane zones or (with
    // `tapered`) tapers: its assembly's section over its length with their
    // lanes and widths; false without either (it is swept with its style).
    // `origin`: its start station. Takes m_mutex.
    bool laneZoneStretchesOf(const Database& db, int64_t definitionRow,
                             std::vector<TileMeshGenerator::RoadStretch>& stretches, bool tapered,
                             double* origin) const;
    // The stretches of stretchesOf; without `tapered`, as its components
    // alone draw it (what its side widths, and so others' tapers, read).
    // `origin`: the road's station where its stretches start.
    bool drawnStretchesOf(const Database* db, int64_t definitionRow,
                          std::vector<TileMeshGenerator::RoadStretch>& stretches, bool tapered,
                          double* origin = nullptr) const;
    // Its lane zones' lanes (`widths`) and, with `tapered`, its tapers to the widths it
    // meets, on its drawn stretches (stations from `origin`); false when it
    // has neither.
    bool laneAndTaperStretches(const Database& db, int64_t definitionRow,
                               std::vector<TileMeshGenerator::RoadStretch>& stretches, double origin,
                               const RoadLanes& lanes, RoadLaneWidths widths, bool tapered) const;
    // A style's assembly laid out at 0, under m_mutex.
    bool builtStyleSection(const std::wstring& styleId, vrex::api::ComponentModel::AssemblyCrossSection& built) const;
    // The first zone of a road's own components laid out at its start; takes m_mutex.
    bool builtKeptSection(const Database* db, int64_t definitionRow,
                          vrex::api::ComponentModel::AssemblyCrossSection& built) const;
    // The drawn section of an assembly's references, under m_mutex.
    bool build(const vrex::api::ComponentModel::Assembly& assembly, TileMeshGenerator::RoadSection& section,
               std::string& error) const;

    mutable std::mutex m_mutex;
    std::unique_ptr<StyleCache> m_cache;
    vrex::api::ComponentModel::Toolkit m_toolkit;
    std::shared_ptr<const FeatureStyleColors> m_colors;
    mutable std::map<std::wstring, std::optional<TileMeshGenerator::RoadSection>> m_sections;
    mutable std::map<std::wstring, RoadTransitions::StyleFacts> m_facts; // under m_mutex
    // A style's facts for the transitions, kept in m_facts.
    RoadTransitions::StyleFacts factsOf(const std::wstring& styleId) const;
    mutable std::map<std::wstring, std::optional<RoadLanes>> m_lanes; // under m_mutex
    mutable std::map<std::pair<std::wstring, int>, double> m_railwayWidths; // under m_mutex
};

} // namespace kvon
