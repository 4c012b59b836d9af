/*
 * Sizes the pipes and structures of a drainage network for its rainfall, and computes flows and
 * grade lines for pipes as they are laid. Both analyses walk the structures from the farthest down
 * to the outfalls, adding up catchments and travel times to get a rational-method flow for the
 * pipe a structure drains by. The sizing lays pipes on the way down and sizes structures in a
 * second pass. The inspection then walks back up from the outfalls, since the water level at the
 * end of a pipe depends on what lies below it. Pipes outside the drain paths get no result.
 */
#include "NetworkAnalysisManager.h"

#include "HydraulicUtils.h"

#include <Oriv_Platform/Log.h>

#include <algorithm>
#include <cmath>

namespace solvane {

namespace HU = HydraulicUtils;

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double DefaultManning = 0.013;

double velocityHead(double v)
{
    return v * v / (2.0 * HU::Gravity);
}

// Rational method, SI: Q = C A i / 3.6e6 (A m², i mm/h, Q m³/s).
double rationalFlow(double runoffArea, double intensityMmPerHour)
{
    // The divisor is 1000 mm/m times 3600 s/h: 5000 m² of runoff area at 36 mm/h gives 0.05 m³/s.
    return runoffArea * intensityMmPerHour / 3.6e6;
}

// The plan angle (degrees, 0 straight on) between a pipe flowing into a
// structure and the pipe flowing out of it.
double deflectionDegrees(const PipeInfo& in, const PipeInfo& out)
{
    // Both vectors run from start to end, so the angle presumes pipes whose start is the upstream
    // end.
    const double ax = in.end.x - in.start.x, ay = in.end.y - in.start.y;
    const double bx = out.end.x - out.start.x, by = out.end.y - out.start.y;
    const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    // A pipe without plan length has no direction and counts as straight on.
    if (la < 1e-9 || lb < 1e-9)
        return 0.0;
    return std::acos(std::clamp((ax * bx + ay * by) / (la * lb), -1.0, 1.0)) * 180.0 / Pi;
}

// Linear between the table's angles, clamped at its ends; 0 without one.
double headLossCoefficient(const std::map<double, double>& table, double angle)
{
    if (table.empty())
        return 0.0;
    // The first entry not below the angle. With 0.2 at 0° and 0.8 at 90°, an angle of 45° finds
    // the 90° entry, t is 0.5 and the result 0.5. Handling begin and end first means that
    // std::prev has an entry to return.
    const auto above = table.lower_bound(angle);
    if (above == table.begin())
        return above->second;
    if (above == table.end())
        return table.rbegin()->second;
    const auto below = std::prev(above);
    const double t = (angle - below->first) / (above->first - below->first);
    return below->second + t * (above->second - below->second);
}

// What drains through a structure: the catchments above it.
struct Accumulated {
    double area = 0.0;
    double runoffArea = 0.0; // Σ C A
    double tc = 0.0;         // s
    double intensity = 0.0;
    double flow = 0.0;
    CatchmentInfo catchment() const
    {
        // The coefficient is weighted by area: 1000 m² at 0.9 and 3000 m² at 0.5 give 2400 / 4000
        // = 0.6.
        return CatchmentInfo{area, area > 0.0 ? runoffArea / area : 0.0, tc};
    }
};

// The pipes by which structures drain into `structure` (its tree inflows).
std::vector<std::wstring> treeInflows(const DrainageNetwork& network, const StructureInfoEx& structure)
{
    // A structure with two pipes out sends its whole flow down the one it drains by. Taking just
    // those pipes keeps a catchment from being counted twice, and keeps loops out of the
    // accumulation.
    std::vector<std::wstring> pipes;
    for (const std::wstring& id : structure.inPipeIds) {
        PipeInfoEx pipe;
        if (!network.getPipe(id, pipe))
            continue;
        const auto* drain = network.drainOf(pipe.fromStructureId);
        if (drain && drain->outletPipe == id)
            pipes.push_back(id);
    }
    return pipes;
}

// The catchment and flow at a structure from its own catchment and the
// arrivals of its inflows (upstream Tc + travel time).
Accumulated accumulate(const NetworkAnalysisFounation& foundation, const std::wstring& structureId,
                       const std::vector<std::pair<const Accumulated*, double>>& arrivals)
{
    // Areas add up, but flows do not: the intensity is looked up anew for the whole area at the
    // longest time of concentration. With 300 s of its own and an inflow of 600 s plus 60 s of
    // travel, a structure takes 660 s. A structure without a catchment starts from zero.
    Accumulated at;
    const auto own = foundation.catchments().find(structureId);
    if (own != foundation.catchments().end()) {
        at.area = own->second.area;
        at.runoffArea = own->second.area * own->second.runoffCoefficient;
        at.tc = own->second.timeOfConcentration;
    }
    for (const auto& [upstream, travel] : arrivals) {
        at.area += upstream->area;
        at.runoffArea += upstream->runoffArea;
        at.tc = std::max(at.tc, upstream->tc + travel);
    }
    // Without runoff area the flow is 0 whatever the rain, so no intensity is asked for.
    at.intensity = at.runoffArea > 0.0 ? foundation.intensityAt(at.tc) : 0.0;
    at.flow = rationalFlow(at.runoffArea, at.intensity);
    return at;
}

double manningOf(const PipeInfo& pipe)
{
    if (pipe.manningN > 0.0)
        return pipe.manningN;
    KVON_LOG(kvon::Log::Warning, L"Pipe " << pipe.id << L" has no Manning's n: " << DefaultManning << L" is taken");
    return DefaultManning;
}

// Grade lines of one pipe under a downstream water level.
struct GradeLine {
    // A trailing i marks the start of the pipe, the upstream end, and a trailing o its end. hf is
    // the friction loss over the length.
    double HGLi = 0.0, EGLi = 0.0, HGLo = 0.0, EGLo = 0.0;
    double velocityIn = 0.0, velocityOut = 0.0;
    double yn = 0.0, yc = 0.0, sf = 0.0, hf = 0.0;
    bool full = false;
};

// Picks one of three cases from the downstream level: full from the outlet up, backwater when the
// level stands above normal depth, or normal flow. A pipe whose normal depth is D counts as full
// at the outlet even under a low level.
GradeLine gradeLine(const PipeInfo& pipe, double flow, double manningN, double downstreamLevel)
{
    GradeLine g;
    const double d = pipe.getDiameter();
    const double s = pipe.getSlope();
    const double length = pipe.getLength();
    const double invOut = pipe.getEndInvertElevation();
    const double invIn = pipe.getStartInvertElevation();
    const double aFull = HU::fullArea(d);
    g.yn = HU::normalDepth(flow, d, s, manningN);
    g.yc = HU::criticalDepth(flow, d);
    // At or above the crown the full area holds, so levels far above the pipe can be passed as
    // depths.
    const auto areaAt = [&](double y) { return y >= d ? aFull : HU::circularSection(d, y).area; };
    const auto velocityAt = [&](double y) {
        const double a = areaAt(y);
        return a > 0.0 ? flow / a : 0.0;
    };
    if (downstreamLevel >= invOut + d || g.yn >= d) {
        // Full at the outlet: friction over the whole length.
        g.HGLo = std::max(downstreamLevel, invOut + d);
        g.velocityOut = velocityAt(d);
        g.sf = HU::fullFrictionSlope(flow, d, manningN);
        g.hf = g.sf * length;
        g.HGLi = g.HGLo + g.hf;
        // The outlet is full here, but a steep pipe may run part full further up. With the start
        // invert at 12, D = 1, HGLo 11.5 and hf 0.5, the line arrives at 12.0, below the crown at
        // 13; a normal depth of 0.4 then lifts HGLi to 12.4.
        g.full = g.HGLi >= invIn + d;
        if (!g.full)
            g.HGLi = std::max(g.HGLi, invIn + std::min(g.yn, d));
        g.velocityIn = velocityAt(g.HGLi - invIn);
    } else if (downstreamLevel - invOut > g.yn) {
        // Backwater from the downstream level.
        const double yOut = downstreamLevel - invOut;
        const double yIn = HU::backwaterUpstreamDepth(flow, d, s, manningN, length, yOut);
        g.HGLo = downstreamLevel;
        g.HGLi = invIn + yIn;
        g.velocityOut = velocityAt(yOut);
        g.velocityIn = velocityAt(yIn);
        g.sf = HU::frictionSlopeAt(flow, d, yOut, manningN);
        // The friction slope varies along a backwater curve, so the loss uses the mean of the two
        // ends.
        g.hf = 0.5 * (g.sf + HU::frictionSlopeAt(flow, d, yIn, manningN)) * length;
    } else {
        // A downstream level below normal depth does not pull the line down: the pipe is taken at
        // normal depth from end to end.
        g.HGLo = invOut + g.yn;
        g.HGLi = invIn + g.yn;
        g.velocityOut = g.velocityIn = velocityAt(g.yn);
        g.sf = HU::frictionSlopeAt(flow, d, g.yn, manningN);
        g.hf = g.sf * length;
    }
    // These come last because the three cases above settle the levels and velocities they add up.
    g.EGLo = g.HGLo + velocityHead(g.velocityOut);
    g.EGLi = g.HGLi + velocityHead(g.velocityIn);
    return g;
}

} // namespace

// Inserts in place so that the sizes stay ascending. optimizeNetwork relies on this: it takes the
// first size that carries the flow and treats the last as the largest. An equal size is not added
// twice, and NaN, infinite and non-positive values are ignored, as NaN would break the order the
// search needs.
void PipeDesignStandardCircle::add(double diameter)
{
    if (!std::isfinite(diameter) || diameter <= 0.0)
        return;
    const auto at = std::lower_bound(m_sizes.begin(), m_sizes.end(), diameter);
    if (at != m_sizes.end() && std::fabs(*at - diameter) <= 1e-9)
        return;
    m_sizes.insert(at, diameter);
}

// Moves the levels by d, as for a change of datum. Heads, depths, slopes and coefficients are
// differences or ratios and stay as they are.
void PipeAnalysisResult::shiftElevations(double d)
{
    for (double* e : {&HGLi, &EGLi, &HGLo, &EGLo, &EGLa})
        *e += d;
    if (additionalData)
        for (double* e : {&additionalData->Ea, &additionalData->Ei, &additionalData->Eais, &additionalData->Eaiu,
                          &additionalData->Eai})
            *e += d;
}

// Gives null for a missing or empty network, so callers have to test the result.
std::shared_ptr<NetworkAnalysisManager> NetworkAnalysisManager::Create(const std::shared_ptr<DrainageNetwork>& network)
{
    if (!network || network->getStructureIDs().empty())
        return nullptr;
    return std::shared_ptr<NetworkAnalysisManager>(new NetworkAnalysisManager(network));
}

// Sizes pipes from the upstream ends down, because the size, invert and travel time of an inflow
// limit the next pipe. Structures follow once the pipes are known. Without sizes or a positive
// Manning's n the result is empty.
NetworkOptResult NetworkAnalysisManager::optimizeNetwork(const NetworkOptConfig& config)
{
    NetworkOptResult result;
    const DrainageNetwork& network = *m_network;
    const NetworkAnalysisFounation& foundation = network.analysisFoundation();
    const std::vector<double>& sizes = config.standardPipes.sizes();
    if (sizes.empty() || !(config.defaultManning > 0.0)) {
        KVON_LOG(kvon::Log::Error, "Network optimisation without pipe sizes or Manning's n");
        return result;
    }
    if (!foundation.hasRainfall())
        KVON_LOG(kvon::Log::Warning, "Network optimisation without a rainfall: every flow is 0");
    const double n = config.defaultManning;
    const auto wallOf = [&](double d) { return config.wallThickness.valueAtOrAbove(d, 0.0); };

    std::map<std::wstring, Accumulated> accumulated;
    std::map<std::wstring, double> travelTimes; // by pipe, s
    for (const std::wstring& id : network.drainOrder()) {
        StructureInfoEx structure;
        network.getStructure(id, structure);
        const std::vector<std::wstring> inflows = treeInflows(network, structure);
        std::vector<std::pair<const Accumulated*, double>> arrivals;
        double largestIn = 0.0;
        // Infinity means no limit from inflows and drops out of the minima below.
        double lowestInvertIn = std::numeric_limits<double>::infinity();
        double lowestCrownIn = std::numeric_limits<double>::infinity();
        const PipeOptResult* mainInflow = nullptr;
        // Below zero, so that an inflow with no flow can still become the main one.
        double mainFlow = -1.0;
        for (const std::wstring& pipeId : inflows) {
            PipeInfoEx pipe;
            network.getPipe(pipeId, pipe);
            // drainOrder puts upstream structures first, so the entry exists. The pointer stays
            // valid while the map grows, as std::map does not move its elements.
            arrivals.emplace_back(&accumulated.at(pipe.fromStructureId), travelTimes[pipeId]);
            const auto& sized = result.pipeResults.at(pipeId);
            // The stored end points lie on the centre line, half a diameter above the invert.
            const double invert = sized->endPoint.z - sized->diameter / 2.0;
            largestIn = std::max(largestIn, sized->diameter);
            lowestInvertIn = std::min(lowestInvertIn, invert);
            lowestCrownIn = std::min(lowestCrownIn, invert + sized->diameter);
            const double q = sized->additionalData->peakFlow->total();
            if (q > mainFlow) {
                mainFlow = q;
                mainInflow = sized.get();
            }
        }
        const Accumulated at = accumulate(foundation, id, arrivals);
        // Stored before the outlet check, so a structure without an outlet pipe, such as an
        // outfall, still has its total.
        accumulated[id] = at;

        const DrainageNetwork::Drain* drain = network.drainOf(id);
        PipeInfoEx outlet;
        StructureInfoEx below;
        if (!drain || drain->outletPipe.empty() || !network.getPipe(drain->outletPipe, outlet)
            || !network.getStructure(outlet.toStructureId, below))
            continue;
        // The lower bound keeps a vertical or zero-length pipe from dividing by zero.
        const double plan = std::max(outlet.getPlanLength(), 1e-6);
        double angle = 0.0;
        if (mainInflow) {
            PipeInfoEx in;
            network.getPipe(mainInflow->pipeId, in);
            // The deflection is that of the inflow with the largest flow; a head structure keeps
            // 0.
            angle = deflectionDegrees(in, outlet);
        }
        const auto headLoss = config.headLossCoefficients.find(structure.type);
        const double k =
            headLoss == config.headLossCoefficients.end() ? 0.0 : headLossCoefficient(headLoss->second, angle);

        // One candidate size laid from the upstream end: its invert, slope
        // and whether it carries the flow within the velocity limits.
        struct Laid {
            double d = 0.0, invertUp = 0.0, slope = 0.0;
            bool carries = false;
        };
        const auto lay = [&](double d) {
            Laid laid;
            laid.d = d;
            const double wall = wallOf(d);
            // The highest invert that leaves the cover above the outside of the pipe: ground at
            // 50, cover 1, d 0.5 and wall 0.1 give 48.4.
            const double groundUp = structure.position.z - config.minPipeCover - d - wall;
            const double groundDown = below.position.z - config.minPipeCover - d - wall;
            laid.invertUp = groundUp;
            if (!inflows.empty()) {
                // The outlet's velocity at the slope the ground gives it.
                const double groundSlope = std::max((groundUp - groundDown) / plan, config.minSlope.slopeFor(d));
                // No pipe is laid faster than the limit (it is flattened to it), so
                // a short outlet down a steep bank must not ask for a drop of metres.
                const double vo = groundSlope > 0.0
                                      ? std::min(HU::fullFlowVelocity(d, groundSlope, n), config.maxVelocity)
                                      : config.minVelocity;
                // The drop makes up for the head lost in the structure, but is at least the
                // configured one.
                const double drop = std::max(config.pipeDrop, k * velocityHead(vo));
                // Three limits hold together: cover, the drop below the lowest inflow invert, and
                // a crown no higher than the lowest inflow crown. For a 0.3 inflow with its invert
                // at 10, a drop of 0.03 and d = 0.5, the limits from the inflow are 9.97 and 9.8,
                // so 9.8 counts.
                laid.invertUp = std::min({laid.invertUp, lowestInvertIn - drop, lowestCrownIn - d});
            }
            // Steep enough to keep the cover at the lower end: from 48.4 down to 47.4 over 100 m
            // is 0.01. Where the ground is flat or rises, the minimum slope takes over.
            double slope = std::max((laid.invertUp - groundDown) / plan, config.minSlope.slopeFor(d));
            if (!(slope > 0.0))
                slope = HU::slopeForFullVelocity(config.minVelocity, d, n);
            // Capacity is that of the full pipe, not the slightly larger part-full peak.
            laid.carries = HU::fullFlowCapacity(d, slope, n) >= at.flow;
            if (laid.carries) {
                const double v = HU::fullFlowVelocity(d, slope, n);
                // Both limits are tested on full-flow velocity. Steepening adds capacity and needs
                // no second check; flattening takes some away, so the flow is compared again.
                if (v < config.minVelocity) {
                    slope = HU::slopeForFullVelocity(config.minVelocity, d, n);
                } else if (v > config.maxVelocity) {
                    // Flattened; the height is taken up as a drop downstream.
                    slope = HU::slopeForFullVelocity(config.maxVelocity, d, n);
                    laid.carries = HU::fullFlowCapacity(d, slope, n) >= at.flow;
                }
            }
            laid.slope = slope;
            return laid;
        };
        Laid chosen;
        bool found = false;
        for (double d : sizes) {
            // A pipe is not made smaller than the largest one flowing in; the tolerance absorbs
            // rounding in equal sizes.
            if (d < largestIn - 1e-9)
                continue;
            chosen = lay(d);
            if (chosen.carries) {
                found = true;
                break;
            }
        }
        auto sized = std::make_shared<PipeOptResult>();
        if (!found) {
            // A pipe is laid even when no size carries the flow, because the structure downstream
            // looks up its result and travel time and must find them.
            chosen = lay(std::max(sizes.back(), largestIn));
            sized->capacityExceeded = true;
            KVON_LOG(kvon::Log::Warning, L"Pipe capacity exceeded for pipe id: " << outlet.id);
        }
        sized->pipeId = outlet.id;
        sized->diameter = chosen.d;
        sized->slope = chosen.slope;
        // The lower invert follows from the slope finally chosen, so after flattening it can end
        // above what the cover at the lower end allows at most depth; the next structure takes up
        // the difference as a drop.
        const double invertDown = chosen.invertUp - chosen.slope * plan;
        sized->startPoint = Vec3{outlet.start.x, outlet.start.y, chosen.invertUp + chosen.d / 2.0};
        sized->endPoint = Vec3{outlet.end.x, outlet.end.y, invertDown + chosen.d / 2.0};
        auto peak = std::make_shared<PeakFlowInfo>();
        peak->intensity = at.intensity;
        peak->runoffFlow = at.flow;
        peak->catchmentInfo = std::make_shared<CatchmentInfo>(at.catchment());
        auto extra = std::make_shared<PipeOptAdditionalData>();
        extra->velocity = HU::normalVelocity(at.flow, chosen.d, chosen.slope, n);
        // Plan length and fall give the length along the pipe. Travel time is in seconds: 60 m at
        // 1.5 m/s takes 40 s. A pipe without flow has no velocity and adds no time.
        const double length = std::hypot(plan, chosen.slope * plan);
        extra->travelTime = extra->velocity > 0.0 ? length / extra->velocity : 0.0;
        extra->peakFlow = peak;
        sized->additionalData = extra;
        travelTimes[outlet.id] = extra->travelTime;
        result.pipeResults[outlet.id] = sized;
    }

    // Structures: floor below the lowest invert by the sump, width for the
    // largest pipe, rounded up to a standard size.
    for (const std::wstring& id : network.drainOrder()) {
        StructureInfoEx structure;
        network.getStructure(id, structure);
        if (structure.type == VertexType_Outfall)
            continue;
        double lowest = std::numeric_limits<double>::infinity();
        double largest = 0.0;
        for (const auto* list : {&structure.inPipeIds, &structure.outPipeIds})
            for (const std::wstring& pipeId : *list) {
                const auto it = result.pipeResults.find(pipeId);
                // Pipes outside the drain paths were not sized and do not count here.
                if (it == result.pipeResults.end())
                    continue;
                const PipeOptResult& p = *it->second;
                const bool in = list == &structure.inPipeIds;
                // Inflows meet the structure at their end point, outflows at their start point.
                lowest = std::min(lowest, (in ? p.endPoint.z : p.startPoint.z) - p.diameter / 2.0);
                largest = std::max(largest, p.diameter);
            }
        // No sized pipe touches this structure, so there is nothing to size it from.
        if (!std::isfinite(lowest))
            continue;
        auto sized = std::make_shared<StructureOptResult>();
        sized->structureId = id;
        sized->lowestInvert = lowest;
        sized->floorElevation = lowest - config.sumpDepth;
        sized->depth = config.sumpDepth;
        // The structure must take the largest pipe with its wall and grout on both sides: 0.6 with
        // 0.1 of wall and 0.05 of grout needs 0.9, unless the minimum for that pipe size is
        // larger.
        const double required = std::max(config.minStructureSize.valueAtOrAbove(largest, 0.0),
                                         largest + 2.0 * wallOf(largest) + 2.0 * config.groutThickness);
        // The tolerance keeps a width that equals a standard size from being rounded up to the
        // next. Beyond the largest standard the required width itself is used.
        const auto standard = config.structureSizes.lower_bound(required - 1e-9);
        sized->width = standard == config.structureSizes.end() ? required : *standard;
        result.structureResults[id] = sized;
    }
    return result;
}

// Works in two passes. Flows go from the upstream ends down, with the diameters and slopes the
// pipes have; grade lines then go up from the outfalls, reading the flows stored by the first
// pass.
std::map<std::wstring, std::shared_ptr<PipeAnalysisResult>>
NetworkAnalysisManager::inspectPerformance(const PipeTailwaterData& tailwater)
{
    std::map<std::wstring, std::shared_ptr<PipeAnalysisResult>> results;
    const DrainageNetwork& network = *m_network;
    const NetworkAnalysisFounation& foundation = network.analysisFoundation();
    if (!foundation.hasRainfall())
        KVON_LOG(kvon::Log::Warning, "Performance inspection without a rainfall: every flow is 0");

    // Flows, from the upstream ends down.
    const std::vector<std::wstring> order = network.drainOrder();
    std::map<std::wstring, Accumulated> accumulated;
    std::map<std::wstring, double> travelTimes;
    for (const std::wstring& id : order) {
        StructureInfoEx structure;
        network.getStructure(id, structure);
        std::vector<std::pair<const Accumulated*, double>> arrivals;
        for (const std::wstring& pipeId : treeInflows(network, structure)) {
            PipeInfoEx pipe;
            network.getPipe(pipeId, pipe);
            arrivals.emplace_back(&accumulated.at(pipe.fromStructureId), travelTimes[pipeId]);
        }
        const Accumulated at = accumulate(foundation, id, arrivals);
        accumulated[id] = at;
        const DrainageNetwork::Drain* drain = network.drainOf(id);
        PipeInfoEx outlet;
        if (!drain || drain->outletPipe.empty() || !network.getPipe(drain->outletPipe, outlet))
            continue;
        const double n = manningOf(outlet);
        const double v = HU::normalVelocity(at.flow, outlet.getDiameter(), outlet.getSlope(), n);
        // Read when the structure below is reached, which comes later in the order.
        travelTimes[outlet.id] = v > 0.0 ? outlet.getLength() / v : 0.0;
        auto result = std::make_shared<PipeAnalysisResult>();
        result->pipeId = outlet.id;
        // Keeps the hydrology the result rests on; the second pass takes its flow from here.
        result->config = std::make_shared<PipeAnalysisConfig>(
            PipeAnalysisConfig{at.flow, at.intensity, at.tc, travelTimes[outlet.id], at.catchment()});
        result->additionalData = std::make_shared<PipeAnalysisAdditionalData>();
        results[outlet.id] = result;
    }

    // Grade lines, upstream from each outfall.
    const auto fill = [&](PipeAnalysisResult& r, const PipeInfo& pipe, double level) {
        // Needs the flow of the first pass. The velocity, velocity head and friction slope stored
        // below are not averages: velocity and its head belong to the end of the pipe.
        const GradeLine g = gradeLine(pipe, r.config->flow, manningOf(pipe), level);
        r.HGLi = g.HGLi;
        r.EGLi = g.EGLi;
        r.HGLo = g.HGLo;
        r.EGLo = g.EGLo;
        auto& a = *r.additionalData;
        a.velocity = g.velocityOut;
        a.normalDepth = g.yn;
        a.criticalDepth = g.yc;
        a.velocityHead = velocityHead(g.velocityOut);
        a.frictionSlope = g.sf;
        a.Hf = g.hf;
        a.fullFlow = g.full;
    };
    // Backwards, the order starts at the outfalls, so the grade lines of a structure's outlet pipe
    // are ready before those of its inflows are computed.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        StructureInfoEx structure;
        network.getStructure(*it, structure);
        const std::vector<std::wstring> inflows = treeInflows(network, structure);
        if (structure.type == VertexType_Outfall) {
            for (const std::wstring& pipeId : inflows) {
                PipeInfoEx pipe;
                network.getPipe(pipeId, pipe);
                PipeAnalysisResult& r = *results.at(pipeId);
                const double d = pipe.getDiameter();
                const double invert = pipe.getEndInvertElevation();
                // Normal depth is the level unless the tailwater setting replaces it. With the
                // invert at 10, D = 1 and a critical depth of 0.4, the average setting gives 10.7.
                // A fixed elevation counts when it is finite.
                double level = invert + HU::normalDepth(r.config->flow, d, pipe.getSlope(), manningOf(pipe));
                if (tailwater.type == PipeTailwater_AverageCriticalAndDiameter)
                    level = invert + (HU::criticalDepth(r.config->flow, d) + d) / 2.0;
                else if (tailwater.type == PipeTailwater_Crown)
                    level = invert + d;
                else if (std::isfinite(tailwater.elevation))
                    level = tailwater.elevation;
                fill(r, pipe, level);
                auto& a = *r.additionalData;
                // An outfall has no access-hole losses, so its energy levels equal that at the end
                // of the pipe.
                a.Ei = a.Eai = a.Ea = r.EGLa = r.EGLo;
            }
            continue;
        }
        const DrainageNetwork::Drain* drain = network.drainOf(*it);
        PipeInfoEx outlet;
        // A structure without inflows has no pipe above it to pass a level on to.
        if (!drain || drain->outletPipe.empty() || !network.getPipe(drain->outletPipe, outlet) || inflows.empty())
            continue;
        // The access-hole energy-loss method at this structure.
        const PipeAnalysisResult& out = *results.at(outlet.id);
        const double qo = out.config->flow;
        const double d0 = outlet.getDiameter();
        const double a0 = HU::fullArea(d0);
        const double inv = outlet.getStartInvertElevation();
        // Computed again from the stored outlet level to obtain the velocity at the start of the
        // pipe, which the result does not hold.
        const GradeLine og = gradeLine(outlet, qo, manningOf(outlet), out.HGLo);
        const double ei = out.EGLi;
        const double ho = 0.2 * velocityHead(og.velocityIn);
        // The flow made dimensionless by the full area and the square root of g times D, so the
        // two levels below scale with the pipe.
        const double di = a0 > 0.0 && d0 > 0.0 ? qo / (a0 * std::sqrt(HU::Gravity * d0)) : 0.0;
        const double eais = inv + d0 * di * di;
        const double eaiu = inv + 1.6 * d0 * std::pow(di, 0.67);
        // The highest of three estimates governs: outlet energy with entrance loss, and two levels
        // set by the inflow to the outlet pipe. With d0 = 1 and di = 0.5 the latter lie 0.25 and
        // about 1.01 above the invert; the squared one overtakes beyond a di of about 1.42.
        const double eai = std::max({ei + ho, eais, eaiu});
        const double cb = -0.05; // flat floor
        double nonPlunging = 0.0, weightedAngle = 0.0, cp = 0.0;
        for (const std::wstring& pipeId : inflows) {
            PipeInfoEx in;
            network.getPipe(pipeId, in);
            const double qj = results.at(pipeId)->config->flow;
            // An inflow whose invert lies above the water energy plunges and adds to cp by its
            // share of the flow and its fall. Half the flow falling 0.6 into a 0.5 outlet adds
            // 0.6. The others count towards the angle instead.
            const double hk = in.getEndInvertElevation() - eai;
            if (hk > 0.0) {
                cp += qo > 0.0 ? qj * hk / (qo * d0) : 0.0;
            } else {
                nonPlunging += qj;
                // Here 180° is straight through and 90° a right-angle turn, weighted by flow.
                weightedAngle += qj * (180.0 - deflectionDegrees(in, outlet));
            }
        }
        const double thetaW = nonPlunging > 0.0 ? weightedAngle / nonPlunging : 180.0;
        // Straight through, the cosine of 90° leaves no loss; the whole flow turning at a right
        // angle gives 4.5 · cos 45°, about 3.18. With plunging inflows alone the default of 180°
        // gives 0 as well.
        const double ctheta =
            qo > 0.0 ? 4.5 * (nonPlunging / qo) * std::cos(thetaW / 2.0 * Pi / 180.0) : 0.0;
        // The floor coefficient is negative, so a plain straight run would give a negative loss;
        // it is held at 0 and ea then equals eai.
        const double ha = std::max(0.0, (cb + ctheta + cp) * (eai - ei));
        const double ea = eai + ha;
        for (const std::wstring& pipeId : inflows) {
            PipeInfoEx in;
            network.getPipe(pipeId, in);
            PipeAnalysisResult& r = *results.at(pipeId);
            const double d = in.getDiameter();
            const double hvFull = velocityHead(r.config->flow / HU::fullArea(d));
            // Ea is the outlet energy of a pipe it submerges; a pipe above it
            // keeps its own.
            const double level = ea - hvFull >= in.getEndInvertElevation() + d ? ea - hvFull : ea;
            fill(r, in, level);
            auto& a = *r.additionalData;
            // The values of the structure are the same for its inflows and are repeated on their
            // results, so a pipe can be read alone.
            a.Ea = ea;
            a.Ho = ho;
            a.Ei = ei;
            a.DI = di;
            a.Eais = eais;
            a.Eaiu = eaiu;
            a.Eai = eai;
            a.benchingCoef = cb;
            a.angledCoef = ctheta;
            a.plungingCoef = cp;
            a.Ha = ha;
            r.EGLa = ea;
        }
    }
    return results;
}

} // namespace solvane
