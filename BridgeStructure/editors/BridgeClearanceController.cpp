/*
 * Turns a bridge's clearance settings into envelopes a view can draw. Initializing looks up the
 * bridge and its road, makes the station geometry, builds the envelopes from the settings and then
 * fills the view. The outline points come from the alignment: at three stations a line square to
 * the bridge is cut to a distance on each side. Ground heights are not worked out here; the view
 * gets a provider it can ask later.
 */
#include "BridgeClearanceController.h"

#include "StructureStationGeometryDetailsProvider.h"

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeElevationProvider.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IBridgeServices.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvon {

namespace {

// Half a metre either side gives the alignment's direction at a station;
// at an end the step goes the other way.
constexpr double kDirectionStepM = 0.5;

// Finds the points `left` and `right` away from the alignment at a station, both given as positive
// distances. False means there is no point or no direction there, and the results are then not to
// be used.
bool crossPoints(const ModelCore::IBridgeModel& bridge, double station, double left, double right, Vec3d& l, Vec3d& r)
{
    Vec3d at, other, along;
    if (!bridge.alignmentPoint(station, at))
        return false;
    if (bridge.alignmentPoint(station + kDirectionStepM, other))
        along = other - at;
    else if (bridge.alignmentPoint(station - kDirectionStepM, other))
        along = at - other;
    // Only the horizontal part counts, so a slope does not shorten the offsets. The negated test
    // also turns away a length that is not a number, before it is divided by.
    const double length = std::hypot(along.x, along.y);
    if (!(length > 0.0))
        return false;
    // For a direction of (1, 0) this gives (0, 1). Its zero height keeps both points at the
    // alignment's own elevation.
    const Vec3d normal(-along.y / length, along.x / length, 0.0); // to the left
    l = at + normal * left;
    r = at - normal * right;
    return true;
}

} // namespace

IBridgeClearanceElevationProvider::~IBridgeClearanceElevationProvider() = default;
IBridgeClearanceView::~IBridgeClearanceView() = default;

BridgeClearanceElevationProvider::BridgeClearanceElevationProvider(int64_t context, const ClassFeatureID& bridgeId)
    : m_bridge(bridgeId)
    , m_context(context)
{
    if (const auto services = DynamicServiceManager::getService<ModelCore::IBridgeServices>())
        m_provider = services->createElevationProvider(context, bridgeId);
}

double BridgeClearanceElevationProvider::getMidElevation(double startStation, double endStation, unsigned count) const
{
    if (!m_provider) {
        KVON_LOG(Log::Info, L"Clearance envelope of bridge " << m_bridge.featureID << L": no ground to stand on");
        return std::numeric_limits<double>::quiet_NaN();
    }
    return m_provider->midElevation(startStation, endStation, count);
}

BridgeClearanceController::BridgeClearanceController(int64_t context)
    : m_context(context)
{
}

BridgeClearanceController::~BridgeClearanceController() = default;

bool BridgeClearanceController::initialize(IBridgeClearanceView* view, const ClassFeatureID& bridgeId)
{
    m_view = view;
    // The ground provider is reused while the bridge stays the same. The comparison needs the
    // previous id, so it must come before m_bridge is overwritten.
    if (!m_elevation || !(bridgeId == m_bridge))
        m_elevation = std::make_shared<BridgeClearanceElevationProvider>(m_context, bridgeId);
    m_bridge = bridgeId;
    const auto bridge = ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IBridgeModel>(m_context, bridgeId);
    // A hidden clearance display is treated like a missing road, so both end in the same early
    // return.
    const auto road = bridge && bridge->settings().showClearance ? bridge->hostRoadModel() : nullptr;
    if (!road)
        return false;
    m_geometry = std::make_shared<StructureStationGeometryDetailsProvider>(road.get(), bridge->id(),
                                                                           bridge->startStation(), bridge->endStation());
    const auto envelopes = buildEnvelopes(*bridge);
    if (m_view) {
        m_view->setStructureName(bridge->featureAttribute(ModelCore::FeatureAttribute::Name));
        m_view->setStructureLength(bridge->length());
        m_view->setGeometryDetailsProvider(m_geometry);
        m_view->setElevationProvider(m_elevation);
        m_view->setEnvelopes(envelopes);
        // A road that keeps no line of its own gives its centreline.
        auto line = m_geometry->roadGeometry(false);
        if (!line)
            line = road->getStationRangeGeometry(m_geometry->roadStartStation(), m_geometry->roadEndStation(), 0);
        m_view->setRoadGeometry(line);
    }
    return true;
}

std::vector<BridgeClearanceViewEnvelope> BridgeClearanceController::buildEnvelopes(const ModelCore::IBridgeModel& bridge)
{
    const double length = bridge.length();
    const double start = bridge.startStation();
    // The deck's width, its edges half of it either side.
    const double width = bridge.width();
    // Each side reaches past the deck edge by 0.32 of the width: a width of 10 gives 3.2 + 5 =
    // 8.2.
    const double leftHalf = 0.32 * width + std::abs(width / 2.0);
    const double rightHalf = 0.32 * width + std::abs(-width / 2.0);
    std::vector<BridgeClearanceViewEnvelope> envelopes;
    for (const auto& clearance : bridge.settings().clearances) {
        // The two offsets may be stored in either order: 30 and 10 become a stretch from 10 to 30.
        const double lo = std::min(clearance.startOffset, clearance.endOffset);
        const double hi = std::max(clearance.startOffset, clearance.endOffset);
        // Written as negated tests so that values that are not numbers are skipped too. Equal
        // offsets pass and give a stretch of no length.
        if (!(clearance.height > 0.0) || !(lo >= 0.0 && lo <= length) || !(hi >= 0.0 && hi <= length))
            continue;
        BridgeClearanceViewEnvelope envelope;
        // Skipped clearances take no number, so this can differ from the position in the settings:
        // if the first is skipped, the second gets 0.
        envelope.index = int(envelopes.size());
        envelope.startStation = start + lo;
        envelope.endStation = start + hi;
        envelope.height = clearance.height;
        envelope.baseElevation = clearance.baseElevation;
        envelope.skew = clearance.skew;
        // With the bridge starting at 100 and offsets 10 and 30, the stretch is 110 to 130 and its
        // middle 120.
        const double middle = (envelope.endStation - envelope.startStation) * 0.5 + envelope.startStation;
        Vec3d points[6];
        bool all = true;
        // This order fixes the order of the outline points that readers of the envelope rely on;
        // the middle comes first.
        const double stations[3] = {middle, envelope.startStation, envelope.endStation};
        for (int i = 0; i < 3 && all; ++i)
            all = crossPoints(bridge, stations[i], leftHalf, rightHalf, points[2 * i], points[2 * i + 1]);
        // The points are all or nothing: one failed station leaves the list empty, but the
        // envelope itself is still delivered with its stations and height.
        if (all)
            envelope.points.assign(std::begin(points), std::end(points));
        envelopes.push_back(std::move(envelope));
    }
    return envelopes;
}

} // namespace kvon
