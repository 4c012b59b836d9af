#pragma once

// A drainage network: structures joined by pipes, each pipe end to the
// nearest structure in plan within 1.0 m. Every structure drains to one
// outfall: of those it reaches, the lowest (then the first in engine
// order); the pipes it drains by lead there by the fewest structures.
// Structures that reach no outfall form sub-networks without results.

#include <Oriv_PipeNetSolver/NetworkInfo.h>

#include <Oriv_StormSeries/RainfallGenerator.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace solvane {

class Rainfall;

// What drains to one structure: area m², runoff coefficient, time of
// concentration s.
struct CatchmentInfo {
    double area = 0.0;
    double runoffCoefficient = 0.0;
    double timeOfConcentration = 0.0;
};

// The hydrology the analyses run on (the name as the callers spell it).
class NetworkAnalysisFounation {
public:
    // False for a structure the network does not hold.
    bool setupCatchment(const std::wstring& structureId, const CatchmentInfo& catchment);
    // Reads the rainfall of the configuration's item; false, logged, when it
    // cannot be read.
    bool setupRainfallConfig(const RainfallConfig& config);
    void setupPipeMinVelocity(double velocity) { m_minVelocity = velocity; }

    const std::map<std::wstring, CatchmentInfo>& catchments() const { return m_catchments; }
    // mm/h at the configuration's return period and a duration in seconds;
    // 0 without a rainfall.
    double intensityAt(double durationSec) const;
    bool hasRainfall() const { return m_rainfall != nullptr; }
    double minVelocity() const { return m_minVelocity; }

private:
    friend class DrainageNetwork;
    const class DrainageNetwork* m_network = nullptr;
    std::map<std::wstring, CatchmentInfo> m_catchments;
    std::shared_ptr<Rainfall> m_rainfall;
    double m_returnPeriod = 0.0;
    double m_minVelocity = 0.0;
};

class DrainageNetwork {
public:
    DrainageNetwork();
    ~DrainageNetwork();
    DrainageNetwork(const DrainageNetwork&) = delete;
    DrainageNetwork& operator=(const DrainageNetwork&) = delete;

    // False only for an empty network info.
    bool init(const NetworkInfo& info);

    // In engine order (ids ascending).
    std::vector<std::wstring> getStructureIDs() const;
    std::vector<std::wstring> getPipeIDs() const;
    std::vector<std::wstring> getOutfallIDs() const;
    bool getStructure(const std::wstring& id, StructureInfoEx& structure) const;
    bool getPipe(const std::wstring& id, PipeInfoEx& pipe) const;
    // Every pipe reached upstream from the outfall, nearest first.
    std::vector<std::wstring> getBreadthFirstSearch(const std::wstring& outfallId) const;
    // The structures from `start` down its drain path to `end`, both
    // included; empty when the path does not pass `end`.
    std::vector<std::wstring> getFlowPathStructureIDs(const std::wstring& start, const std::wstring& end) const;
    // The structures below `start` on its drain path, outfall last.
    std::vector<std::wstring> getFlowPathCandidateIDs(const std::wstring& start) const;
    // Replace a member's information; its joints stay. False when absent.
    bool updateStructure(const StructureInfo& structure);
    bool updatePipe(const PipeInfo& pipe);
    NetworkAnalysisFounation& analysisFoundation() { return m_foundation; }
    const NetworkAnalysisFounation& analysisFoundation() const { return m_foundation; }

    // For the analyses: the outfall a structure drains to (empty: none),
    // the pipe it drains by (empty at an outfall or with none) and its
    // distance from that outfall in structures.
    struct Drain {
        std::wstring outfall;
        std::wstring outletPipe;
        int depth = -1;
    };
    const Drain* drainOf(const std::wstring& structureId) const;
    // Structures draining to an outfall, farthest first.
    std::vector<std::wstring> drainOrder() const;

private:
    void assignDrains();

    std::map<std::wstring, StructureInfoEx> m_structures;
    std::map<std::wstring, PipeInfoEx> m_pipes;
    std::map<std::wstring, Drain> m_drains;
    NetworkAnalysisFounation m_foundation;
};

} // namespace solvane
