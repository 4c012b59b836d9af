/*
 * Splits a road's style width into equal halves and adds to each side what lane zones and, for a
 * design road, tapers change. Both queries first check their stations against the horizontal
 * geometry, then ask lanes() for the widening; where it gives none, the plain halves stand. The
 * road is held weakly and locked anew on each call, so once it is gone the queries return false.
 * Copies of a solver share one cache under one mutex.
 */
#include "RoadWidthSolver.h"

#include "DesignRoadModel.h"
#include "RoadLaneWidths.h"
#include "RoadZones.h"

#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IZoneEditor.h>
#include <Oriv_ModelCore/IZoneReader.h>

#include <algorithm>
#include <cstdint>
#include <mutex>

namespace kvon {

namespace {
// Station ends compared with this much slack: the ends a horizontal
// geometry reports are sums of element lengths.
constexpr double kRoadWidthStationSlack = 1e-6;
} // namespace

struct RoadWidthSolver::LanesCache {
    std::mutex mutex;
    // Weak, so the cache doesn't keep a replaced reader alive; ownership is compared rather than
    // the address, which a later reader could reuse.
    std::weak_ptr<const ModelCore::IZoneReader> zones;
    uint64_t stamp = 0;
    double start = 0.0, end = 0.0;
    int forward = 0, backward = 0;
    std::shared_ptr<const RoadLaneWidths> lanes;
};

RoadWidthSolver::RoadWidthSolver(std::weak_ptr<const ModelCore::IRoadModel> road, double width)
    : m_road(std::move(road)), m_width(std::max(width, 0.0)), m_lanesCache(std::make_shared<LanesCache>())
{
}

bool RoadWidthSolver::covers(double station) const
{
    const auto road = m_road.lock();
    const auto info = road ? road->horizontalGeometry() : nullptr;
    // For stations 0 to 100, 100.0000005 is still on the road and 100.00001 is not.
    return info && station >= info->getStartStation() - kRoadWidthStationSlack
           && station <= info->getEndStation() + kRoadWidthStationSlack;
}

std::shared_ptr<const RoadLaneWidths> RoadWidthSolver::lanes() const
{
    const auto road = m_road.lock();
    const auto zones = road ? road->zoneReader() : nullptr;
    const auto* editor = dynamic_cast<const ModelCore::IZoneEditor*>(zones.get());
    // Also taken when the road is gone, so road is not null below.
    if (!editor)
        return nullptr;
    std::wstring style;
    int forward = 1, backward = 1;
    editor->defaultValues(style, forward, backward);
    // Reading the zones costs more than the widths asked of them: the
    // widening is kept while the same zones, unchanged, cover the same
    // stations.
    const auto* stamped = dynamic_cast<const RoadZones*>(zones.get());
    const auto horizontal = road->horizontalGeometry();
    // A design road tapers to the widths it meets too.
    const auto made = [&]() {
        auto lanes = std::make_shared<RoadLaneWidths>(zones.get(), forward, backward,
                                                      RoadLaneWidths::LaneWidthOf(m_width, forward, backward));
        if (const auto* design = dynamic_cast<const DesignRoadModel*>(road.get()))
            design->taperLanes(*lanes, m_width / 2, m_width / 2);
        return lanes;
    };
    // With no stamp or stations to show a change, the widening is built afresh and not kept.
    if (!stamped || !horizontal)
        return made();
    const uint64_t stamp = stamped->stamp();
    const double start = horizontal->getStartStation(), end = horizontal->getEndStation();
    LanesCache& cache = *m_lanesCache;
    // Held while building, so concurrent callers wait for one result; made() must not come back to
    // this cache, as the mutex is not recursive.
    std::lock_guard<std::mutex> lock(cache.mutex);
    const bool same = cache.lanes && !cache.zones.owner_before(zones) && !zones.owner_before(cache.zones)
                      && !cache.zones.expired() && cache.stamp == stamp && cache.start == start && cache.end == end
                      && cache.forward == forward && cache.backward == backward;
    if (!same) {
        // Built before the key is touched: if it throws, the old key still matches the old
        // widening.
        cache.lanes = made();
        cache.zones = zones;
        cache.stamp = stamp;
        cache.start = start;
        cache.end = end;
        cache.forward = forward;
        cache.backward = backward;
    }
    return cache.lanes;
}

bool RoadWidthSolver::getRoadWidths(double station, double& w1, double& w2) const
{
    if (!covers(station))
        return false;
    double left = m_width / 2, right = m_width / 2;
    if (const auto zoned = lanes())
        zoned->widen(station, left, right);
    w1 = -left;
    w2 = right;
    return true;
}

bool RoadWidthSolver::getRoadWidths(double start, double end, double& left, double& right) const
{
    if (!covers(start) || !covers(end))
        return false;
    left = right = m_width / 2;
    if (const auto zoned = lanes()) {
        double extraLeft = 0.0, extraRight = 0.0;
        zoned->extraOver(start, end, extraLeft, extraRight);
        // Lost lanes can outweigh the half: 3 with an extra of -4 gives 0, not -1.
        left = std::max(0.0, left + extraLeft);
        right = std::max(0.0, right + extraRight);
    }
    return true;
}

} // namespace kvon
