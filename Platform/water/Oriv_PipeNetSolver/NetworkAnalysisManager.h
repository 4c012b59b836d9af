#pragma once

// Sizing and performance of a storm-sewer network by the rational method
// and FHWA HEC-22 "Urban Drainage Design Manual", 3rd edition (2009), SI:
//   rational method (Eq. 3-1, SI form): Q = Σ(C A) i / 3.6e6 (A m², i mm/h);
//   time of concentration at a structure: the longest of its own
//   catchment's and, over its inflows, upstream Tc + L/V (section 7.1.6);
//   sizing by Manning full-flow capacity within velocity limits (6.1);
//   energy and hydraulic grade lines, the access-hole energy-loss method
//   (7.1.6, Eqs. 7-9 to 7-20).

#include <Oriv_PipeNetSolver/DrainageNetwork.h>

#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace solvane {

// The standard circular sizes pipes are chosen from, metres.
class PipeDesignStandardCircle {
public:
    void add(double diameter);
    const std::vector<double>& sizes() const { return m_sizes; } // ascending, no repeats
    bool empty() const { return m_sizes.empty(); }

private:
    std::vector<double> m_sizes;
};

class NetworkOptConfig {
public:
    PipeDesignStandardCircle standardPipes;
    double minPipeCover = 0.0;  // m over the outer crown
    double pipeDrop = 0.0;      // m, the least drop across a structure
    double minVelocity = 0.9;   // m/s, full flow
    double maxVelocity = 5.0;   // m/s, full flow
    // Structure type -> deflection angle (degrees) -> head-loss coefficient.
    std::map<VertexType, std::map<double, double>> headLossCoefficients;
    double defaultManning = 0.013;
    std::set<double> structureSizes; // standard widths, m
    double groutThickness = 0.0;
    double sumpDepth = 0.0;
    double minDistance = 0.0;
    PipeWallThicknessMap wallThickness;
    MinStructureSizeMap minStructureSize;
    PipeMinSlopeMap minSlope;
    bool flag = false; // carried, no effect

    void addStructureSize(double width) { structureSizes.insert(width); }
};

struct PeakFlowInfo {
    double intensity = 0.0;   // mm/h
    double runoffFlow = 0.0;  // m³/s
    double otherInflow = 0.0; // m³/s
    std::shared_ptr<CatchmentInfo> catchmentInfo; // accumulated at the upstream structure
    double total() const { return runoffFlow + otherInflow; }
};

struct PipeOptAdditionalData {
    double travelTime = 0.0; // s
    double velocity = 0.0;   // m/s at normal depth
    std::shared_ptr<PeakFlowInfo> peakFlow;
};

struct PipeOptResult {
    std::wstring pipeId;
    Vec3 startPoint; // centre line
    Vec3 endPoint;
    double diameter = 0.0;
    double slope = 0.0;
    bool capacityExceeded = false;
    std::shared_ptr<PipeOptAdditionalData> additionalData;
};

struct StructureOptResult {
    std::wstring structureId;
    double width = 0.0;          // m, a standard size where one is large enough
    double lowestInvert = 0.0;   // m
    double floorElevation = 0.0; // m
    double depth = 0.0;          // floor below the lowest invert, m
};

struct NetworkOptResult {
    std::map<std::wstring, std::shared_ptr<PipeOptResult>> pipeResults;
    std::map<std::wstring, std::shared_ptr<StructureOptResult>> structureResults;
};

struct PipeTailwaterData {
    PipeTailwaterType type = PipeTailwater_Default;
    // The water level at the outfalls with type 0; NaN: none given.
    double elevation = std::numeric_limits<double>::quiet_NaN();
};

// The flow a pipe carries (flow first).
struct PipeAnalysisConfig {
    double flow = 0.0;      // m³/s
    double intensity = 0.0; // mm/h
    double timeOfConcentration = 0.0; // s, at the upstream structure
    double travelTime = 0.0;          // s
    CatchmentInfo catchment;          // accumulated at the upstream structure
};

// A pipe's losses and, for its downstream structure, the access-hole terms
// (at an outfall: its tailwater energy as Ei, Eai and Ea, the rest 0).
struct PipeAnalysisAdditionalData {
    double velocity = 0.0;
    double normalDepth = 0.0;
    double criticalDepth = 0.0;
    double velocityHead = 0.0;
    double frictionSlope = 0.0;
    double Ea = 0.0;
    double Ho = 0.0;
    double Hf = 0.0;
    double Hb = 0.0;
    double Hc = 0.0;
    double He = 0.0;
    double Hj = 0.0;
    double Ei = 0.0;
    double DI = 0.0;
    double Eais = 0.0;
    double Eaiu = 0.0;
    double Eai = 0.0;
    double benchingCoef = 0.0;
    double angledCoef = 0.0;
    double plungingCoef = 0.0;
    double Ha = 0.0;
    bool fullFlow = false;
};

struct PipeAnalysisResult {
    std::wstring pipeId;
    double HGLi = 0.0; // at the pipe's upstream (inlet) end
    double EGLi = 0.0;
    double HGLo = 0.0; // at its downstream (outlet) end
    double EGLo = 0.0;
    double EGLa = 0.0; // the downstream structure's
    std::shared_ptr<PipeAnalysisConfig> config;
    std::shared_ptr<PipeAnalysisAdditionalData> additionalData;
    // Every elevation raised by d (grade lines and the structure energies).
    void shiftElevations(double d);
};

class NetworkAnalysisManager {
public:
    // Empty without a network or one without structures.
    static std::shared_ptr<NetworkAnalysisManager> Create(const std::shared_ptr<DrainageNetwork>& network);

    NetworkOptResult optimizeNetwork(const NetworkOptConfig& config);
    std::map<std::wstring, std::shared_ptr<PipeAnalysisResult>> inspectPerformance(const PipeTailwaterData& tailwater);

private:
    explicit NetworkAnalysisManager(std::shared_ptr<DrainageNetwork> network) : m_network(std::move(network)) {}

    std::shared_ptr<DrainageNetwork> m_network;
};

} // namespace solvane
