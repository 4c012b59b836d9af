#pragma once

// Drainage's view of one component road: its cross sections' gutter low
// points, cross directions, grades and the gutter beside an offset, read
// from the sections the road's components give (the same ones the 3-D view
// draws). Made once per road and shared; it never changes once made.

#include "../../Analysis/GutterInfo.h"

#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Math/Vec.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace vrex::api::ComponentModel {
class Assembly;
class Toolkit;
struct AssemblyCrossSection;
struct Reference;
} // namespace vrex::api::ComponentModel

namespace kvon {

class ComponentRoadSectionSource;
class Database;
class InletAnalysisRule;
class StyleManager;
namespace ModelCore {
class IRoadModel;
}

// A gutter's low point across the road: (offset, elevation above the
// profile), whether its component lies unmirrored (right side), its id.
struct GutterKeyPoint {
    Vec2d point;
    bool notFlipped = false;
    uint64_t componentId = 0;
};

// The gutter found beside an offset, handed unchanged from
// getGutterInfoAtStation to sampleSectionsBetweenStations.
struct GutterAtStation {
    uint64_t componentId = 0;
    bool leftSide = false;
    int edge = 0; // 1: nothing paved beyond it; 2: nothing paved before it; else 0
    bool sameSide = false;
    double station = 0.0;
    double flowOffset = 0.0;
    analysis::GutterInfo gutter;

    // The gutter's low point and the crests either side of it in a section
    // (first, second, low); false when the gutter is not in it.
    bool findCatchmentPoints(const vrex::api::ComponentModel::AssemblyCrossSection& section, Vec2d& firstCrest,
                             Vec2d& secondCrest, Vec2d& low) const;
};

class ComponentRoadDrainageHelper {
public:
    // A superelevation station: (station, type 2 normal crown, 3 level
    // crown, 4 reverse crown, 5 full superelevation).
    using SuperelevationStation = std::pair<double, int>;
    // The type of a critical station's code (0x1000n entering a curve,
    // 0x2000n leaving it): n; 0 for any other code.
    static int superelevationStationType(int code);

    // Empty for no road or a road that is no component road; the styles,
    // the model and the standards come from the model-core service.
    static std::shared_ptr<ComponentRoadDrainageHelper> create(const std::shared_ptr<const ModelCore::IRoadModel>& road);
    // Over sections already read (null: no helper); they are read as the
    // road's superelevation tilts them.
    static std::shared_ptr<ComponentRoadDrainageHelper> create(const std::shared_ptr<const ModelCore::IRoadModel>& road,
                                                               std::shared_ptr<ComponentRoadSectionSource> sections);
    virtual ~ComponentRoadDrainageHelper();
    ComponentRoadDrainageHelper(const ComponentRoadDrainageHelper&) = delete;
    ComponentRoadDrainageHelper& operator=(const ComponentRoadDrainageHelper&) = delete;

    double snapStation(double station) const;
    bool getKeyPointsAtStation(double station, std::vector<GutterKeyPoint>& points) const;
    bool getCrossDirAtStation(double station, double offset, Vec2d& direction) const;
    // The component's plan cross direction at the station (v) and its
    // (run, rise) along the road there (w); false when the section there
    // holds no such component.
    bool getComponentVertexAtStation(uint64_t componentId, double station, Vec2d& v, Vec2d& w) const;
    bool getLevelCrownElevations(double a, double b, std::vector<std::pair<double, double>>& crowns) const;
    double getLongitudinalSlope(double station) const;
    bool getBracketingSuperelevationStations(double station, SuperelevationStation& first,
                                             SuperelevationStation& second) const;
    bool isAwayFromLevelCrown(double a, double b) const;
    void addLevelCrownStations(double a, double b, std::vector<double>& stations) const;

    bool getGutterInfoAtStation(double station, double offset, double halfWidth, GutterAtStation& gutter) const;
    // The strip of pavement draining to the gutter between two stations (a
    // closed ring) and its flow line, model coordinates. Swaps a reversed
    // range; the range ends as the stretch the strip covers.
    bool sampleSectionsBetweenStations(double& start, double& end, const GutterAtStation& gutter,
                                       GeometryBuffer& polygon, std::vector<std::pair<double, Vec3d>>& flow) const;

    // The top surface's height above the profile at an offset.
    bool getSurfaceElevationAtOffset(double station, double offset, double& elevation) const;
    // The road's sections as drainage reads them (tilted by its
    // superelevation), which also name its assembly at a station.
    const std::shared_ptr<ComponentRoadSectionSource>& sectionSource() const { return m_sections; }

private:
    ComponentRoadDrainageHelper(std::shared_ptr<const ModelCore::IRoadModel> road,
                                std::shared_ptr<ComponentRoadSectionSource> sections);
    bool sectionAt(double station, vrex::api::ComponentModel::AssemblyCrossSection& section) const;

    std::shared_ptr<const ModelCore::IRoadModel> m_road;
    std::shared_ptr<ComponentRoadSectionSource> m_sections;
    double m_rangeStart = 0.0, m_rangeEnd = 0.0;
    bool m_hasRange = false;
    // The critical stations of the road's superelevation, in station order.
    std::vector<SuperelevationStation> m_superelevation;
    std::shared_ptr<InletAnalysisRule> m_rule;
};

namespace ComponentRoadUtils {

// Missing gutter values from the inlet rule; the width from metres to feet.
void fillGutterDefaults(InletAnalysisRule& rule, analysis::GutterInfo& gutter);
GeometryBuffer makeStripPolygon(const std::vector<Vec3d>& left, const std::vector<Vec3d>& right);
// A road style as component roads take it: a component style's id (or
// inline text of that type) becomes its instantiated assembly text from the
// top content library; any other style, inline text that already holds an
// assembly, or a style that cannot be instantiated stays as given.
std::wstring handleRoadStyle(const std::wstring& style);

// The sections of a component road, read with the model-core service's
// styles and model; empty for any other road (or without the service).
std::shared_ptr<ComponentRoadSectionSource> toComponentRoad(std::shared_ptr<const ModelCore::IRoadModel> road);
// The first of the component's evaluated values whose name holds `name`
// (any case); false when it has none.
bool getParameterValue(const vrex::api::ComponentModel::Toolkit& toolkit,
                       const vrex::api::ComponentModel::Reference& component, const std::wstring& name, double& value);
// The same for the assembly's component of that id; 0 when none.
double getComponentParameterValue(const vrex::api::ComponentModel::Toolkit& toolkit,
                                  const vrex::api::ComponentModel::Assembly& assembly, uint64_t componentId,
                                  const std::wstring& name);
// The material of the assembly's component of that id; empty when none.
std::wstring getComponentMaterialId(const vrex::api::ComponentModel::Toolkit& toolkit,
                                    const vrex::api::ComponentModel::Assembly& assembly, uint64_t componentId);
// The component on top at the offset moved `extra` further from the
// centreline (towards it for a negative `extra`), on the given side.
bool findComponentBeyondOffset(const std::shared_ptr<const ComponentRoadSectionSource>& placement, bool left,
                               double station, double offset, double extra, uint64_t& componentId);
bool loadAssemblyAtStation(std::shared_ptr<const ComponentRoadSectionSource> placement, double station,
                           vrex::api::ComponentModel::Assembly& assembly);

} // namespace ComponentRoadUtils

} // namespace kvon
