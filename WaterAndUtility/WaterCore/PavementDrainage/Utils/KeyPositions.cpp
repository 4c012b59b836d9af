#include "KeyPositions.h"

#include "../ComponentRoad/ComponentRoadDrainageHelper.h"

#include "PavementDrainageUtils.h"
#include "../../Workflow/InletDataHelper.h"

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_ModelCore/IProfileGeomManip.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IWaterUtilityServices.h>
#include <Oriv_ModelCore/Superelevation.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_TransportationModel/RoadWidthSolver.h>
#include <Oriv_UtilityModelAPI/DrainageContentManager.h>

#include <algorithm>
#include <cmath>

namespace kvon::WaterModelAPI::DrainageDesignUtils::DrainageNetworkUtils {

using namespace WaterCore::RoadUtils;

namespace {

// A styled road's lanes fall to its edges at the normal cross fall; its
// curbs run parallel to the alignment and carry no height of their own.
constexpr double KpNormalCrossFall = 0.02;

// Lateral inset of the inlet's centre from the curb line, half its width
// across and the height of its centre, from the inlet part.
struct KpInletDimensions {
    double inset = 0.0, halfWidth = 0.0, height = 0.0;
};

KpInletDimensions kpInletDimensions(const DrainageContentManager* content, const std::string& familyId,
                                    const std::string& sizeId)
{
    KpInletDimensions d;
    if (familyId.empty() || sizeId.empty())
        return d;
    const auto services = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    Vec3d p1, p2, p3, p4, p5;
    if (services && getSurfaceStructureRefPoints(services->activeModel(), familyId, sizeId, p1, p2, p3, p4, p5)) {
        const Vec3d mid = getOffsetHeightMidpoint(p1, p2);
        d.inset = mid.y;
        d.height = mid.z;
        d.halfWidth = getHalfOffsetDistance(p1, p4);
        return d;
    }
    double length = 0.0, width = 0.0;
    if (content
        && PavementDrainageUtils::getSPDimensions(*content, Utf8ToW(familyId), Utf8ToW(sizeId), length, width)
        && width > 0.0)
        d.halfWidth = d.inset = 0.5 * width;
    return d;
}

// A component road's gutter low points at a station, from the most
// negative offset to the most positive: the negative side's outer gutter
// first, the positive side's last, as the pipe runs read them. A gutter
// whose component is not mirrored has its paved side towards negative
// offsets (the positive curb's; a median's on the negative side).
struct KpGutter {
    double offset = 0.0, rise = 0.0;
    bool pavedTowardsNegative = false;
    uint64_t componentId = 0;
};

bool kpComponentGutters(const ComponentRoadDrainageHelper& components, double station, std::vector<KpGutter>& gutters)
{
    std::vector<GutterKeyPoint> points;
    gutters.clear();
    if (!components.getKeyPointsAtStation(station, points))
        return false;
    for (const GutterKeyPoint& point : points)
        gutters.push_back({point.point.x, point.point.y, point.notFlipped, point.componentId});
    std::stable_sort(gutters.begin(), gutters.end(),
                     [](const KpGutter& a, const KpGutter& b) { return a.offset < b.offset; });
    return !gutters.empty();
}

// What one layout of key positions met, reported when it ends however
// it ends: whether a sag lay in a superelevation transition (and between
// which crowns), and the most inlets one section got.
class KpUsageRecord {
public:
    ~KpUsageRecord()
    {
        try {
            Analytics::Waypoint waypoint(L"Pravo.AddDrainageNetwork", L"Pravo.AddDrainageNetwork_FromRoadMenu");
            waypoint.addAttribute(L"Pravo.AddDrainageNetwork_SagPointInSuperelevation",
                                  sagInSuperelevation ? L"Yes" : L"No");
            if (sagInSuperelevation) {
                waypoint.addAttribute(L"Pravo.AddDrainageNetwork_StartStationTypeForSag", crownName(startType));
                waypoint.addAttribute(L"Pravo.AddDrainageNetwork_EndStationTypeForSag", crownName(endType));
            }
            waypoint.addAttribute(L"Pravo.AddDrainageNetwork_MaxInletsOnXSection", maxInlets);
            Analytics::WaypointReached(waypoint);
        } catch (...) {
            // A usage record never ends a layout.
        }
    }
    static const wchar_t* crownName(int type)
    {
        switch (type) {
        case 2: return L"Normal Crown";
        case 3: return L"Level Crown";
        case 4: return L"Reverse Crown";
        case 5: return L"Full Superelevation";
        default: return L"Undefined Type";
        }
    }

    bool sagInSuperelevation = false;
    int startType = 0, endType = 0;
    int maxInlets = 0;
};

} // namespace

void styledRoadSideSlopes(const ModelCore::IRoadModel& road, double station, double (&slopes)[2])
{
    slopes[0] = slopes[1] = -KpNormalCrossFall;
    if (const auto superelevation = road.superelevation())
        ModelCore::Superelevation::ISuperelevation::SideSlopesAt(superelevation->getAllCurvesSuperElevData(), station,
                                                                 slopes[0], slopes[1]);
}

Vec2d styledRoadCrossDir(const double (&slopes)[2], double offset)
{
    // Both sides falling (or both rising) away from the centreline: a ridge
    // (or a valley) there, without one fall across.
    if (offset == 0.0 && (slopes[0] < 0.0) == (slopes[1] < 0.0))
        return {1.0, 0.0};
    return {1.0, offset <= 0.0 ? slopes[0] : -slopes[1]};
}

bool locationAtStation(const ModelCore::IRoadModel& road, double station, Vec3d& point, Vec2d& crossDir,
                       bool& inVerticalCurve, Vec2d& grade)
{
    inVerticalCurve = false;
    const auto alignment = road.horizontalGeometry();
    Vec3d onAlignment;
    if (!alignment || !alignment->getPointAtStation(station, onAlignment))
        return false;
    point.x = onAlignment.x;
    point.y = onAlignment.y;
    ModelCore::HorizLocation foot;
    if (!alignment->getGeomDataNearPoint(onAlignment, foot))
        return false;
    // Offsets are positive to the right of the direction of travel.
    const double length = std::hypot(foot.direction.x, foot.direction.y);
    if (!(length > 0.0))
        return false;
    crossDir = {foot.direction.y / length, -foot.direction.x / length};
    const auto profile = road.getProfileManip();
    double z = 0.0;
    if (!profile || !profile->getElevationAtStationEx(foot.station, z))
        return true;
    point.z = z;
    ModelCore::ProfileGeomData element;
    if (profile->getGeomDataAtStation(foot.station, element))
        inVerticalCurve = element.kind == 2;
    // The grade over a short run about the station, inside the profile.
    constexpr double run = 0.05;
    double ahead = 0.0, behind = 0.0;
    const bool hasAhead = profile->getElevationAtStationEx(foot.station + run, ahead);
    const bool hasBehind = profile->getElevationAtStationEx(foot.station - run, behind);
    if (hasAhead && hasBehind)
        grade = {2.0 * run, ahead - behind};
    else if (hasAhead)
        grade = {run, ahead - z};
    else if (hasBehind)
        grade = {run, z - behind};
    return true;
}

bool createKeyPositionsInfo(const WaterCore::PavementDrainageRuleInfo& rule,
                            std::shared_ptr<const ModelCore::IRoadModel> road,
                            const std::shared_ptr<DrainageContentManager>& content,
                            const RoadWidthSolver* widths, double& negativeOffset,
                            double& positiveOffset, bool afterBridge, bool beforeBridge,
                            const std::vector<RoadLocation>& points, std::vector<KeyPosInfo>& keys,
                            StyleManager* styles, const ComponentRoadDrainageHelper* components)
{
    (void)styles;      // our inlet styles carry no size: the part gives it
    (void)afterBridge; // read by the pipe runs: a zone after a bridge places like any other
    if (!road || points.empty())
        return false;
    std::string sizeId, familyId;
    const auto water = DynamicServiceManager::getService<ModelCore::IWaterUtilityServices>();
    const std::wstring family = rule.getInletGlobalFamilyName(), size = rule.getInletGlobalSizeName();
    if ((!water || water->isCatalogContentEnabled()) && content && !family.empty() && !size.empty())
        content->getPartGuidsFromRuleProperty("InletOrAccessStructure", ToUtf8(size), ToUtf8(family), sizeId,
                                              familyId);
    const KpInletDimensions inlet = kpInletDimensions(content.get(), familyId, sizeId);
    const double first = points.front().second.x, last = points.back().second.x;
    const double longitudinal = rule.getLongitudinalOffset();
    bool afterHigh = false;
    KpUsageRecord usage;
    for (size_t i = 0; i < points.size(); ++i) {
        const RoadLocationType type = points[i].first;
        const double station = points[i].second.x;
        ComponentRoadDrainageHelper::SuperelevationStation crownBefore, crownAfter;
        if (!usage.sagInSuperelevation && IsSag(type) && components
            && components->getBracketingSuperelevationStations(station, crownBefore, crownAfter)) {
            usage.sagInSuperelevation = true;
            usage.startType = crownBefore.second;
            usage.endType = crownAfter.second;
        }
        const bool lastBeforeBridge = i + 1 == points.size() && beforeBridge;
        if (type == HighPoint && !lastBeforeBridge)
            afterHigh = true;
        else if (IsSag(type))
            afterHigh = false;
        const FlowDirection flow = type == LowPoint                      ? Both
                                   : afterHigh || type == EndLowPoint ? Forward
                                                                       : Backward;
        Vec3d point;
        Vec2d cross, grade;
        bool curve = false;
        if (!locationAtStation(*road, station, point, cross, curve, grade))
            continue;

        // Curb lines from the widths there; where they cannot be read, from
        // the road's own widths, never from the last station's inlets.
        double w1 = 0.0, w2 = 0.0, left = 0.0, right = 0.0;
        double curbNegative = 0.0, curbPositive = 0.0;
        double riseNegative = 0.0, risePositive = 0.0;
        std::vector<KpGutter> gutters;
        if (components) {
            if (!kpComponentGutters(*components, station, gutters)) {
                KVON_LOG(Log::Warning, "No key position at station " << station << ": the road has no gutter there");
                continue;
            }
            // The outer gutters are the side's curb lines.
            if (gutters.front().offset < 0.0)
                curbNegative = gutters.front().offset;
            if (gutters.back().offset >= 0.0)
                curbPositive = gutters.back().offset;
        } else if (widths && widths->getRoadWidths(station, w1, w2)) {
            curbNegative = -std::abs(w1);
            curbPositive = std::abs(w2);
        } else if (road->getRoadWidths(station, station, left, right)) {
            curbNegative = -std::abs(left);
            curbPositive = std::abs(right);
        } else {
            KVON_LOG(Log::Warning, "No key position at station " << station << ": the road has no widths there");
            continue;
        }
        double sideSlopes[2] = {-KpNormalCrossFall, -KpNormalCrossFall};
        if (!components) {
            styledRoadSideSlopes(*road, station, sideSlopes);
            riseNegative = sideSlopes[0] * std::abs(curbNegative);
            risePositive = sideSlopes[1] * std::abs(curbPositive);
        }

        KeyPosInfo key;
        key.locationType = type;
        negativeOffset = curbNegative + inlet.inset;
        positiveOffset = curbPositive - inlet.inset;
        const auto inletAt = [&](double offset, double rise, bool positive) {
            Vec2d crossSlope = styledRoadCrossDir(sideSlopes, offset);
            const Vec3d p{point.x + cross.x * offset, point.y + cross.y * offset, point.z + rise - inlet.height};
            return LocAndDirInfo(station, offset, p, cross, grade, crossSlope, curve, positive, 0.0, flow);
        };
        // On a component road every gutter gets its inlet, turned and
        // falling with its gutter and set in from the curb line towards the
        // paved side it drains, on the face under the inlet's inner half.
        const auto gutterInlet = [&](const KpGutter& gutter) {
            const bool inwards = gutter.pavedTowardsNegative;
            const double offset = inwards ? gutter.offset - inlet.inset : gutter.offset + inlet.inset;
            LocAndDirInfo at = inletAt(offset, gutter.rise, inwards);
            if (gutter.componentId != 0)
                components->getComponentVertexAtStation(gutter.componentId, station, at.crossDir, at.gradeDir);
            Vec2d crossSlope;
            if (!components->getCrossDirAtStation(
                    station, inwards ? gutter.offset - inlet.halfWidth : gutter.offset + inlet.halfWidth, crossSlope)
                || !(std::abs(crossSlope.x) > 0.0))
                crossSlope = {1.0, 0.0};
            at.crossSlopeDir = crossSlope;
            const double s = crossSlope.y / crossSlope.x;
            at.point.z += inwards ? s * inlet.inset : -s * inlet.inset;
            return at;
        };
        if (components) {
            for (const KpGutter& gutter : gutters)
                (gutter.offset >= 0.0 ? key.positiveSideInlets : key.negativeSideInlets).push_back(gutterInlet(gutter));
            if (!key.negativeSideInlets.empty())
                negativeOffset = key.negativeSideInlets.front().offset;
            if (!key.positiveSideInlets.empty())
                positiveOffset = key.positiveSideInlets.back().offset;
        } else {
            key.negativeSideInlets.push_back(inletAt(negativeOffset, riseNegative, false));
            key.positiveSideInlets.push_back(inletAt(positiveOffset, risePositive, true));
        }

        // The manhole stands the longitudinal offset towards the water.
        double manholeStation = station;
        Vec3d manholePoint = point;
        Vec2d manholeCross = cross, manholeGrade = grade;
        bool manholeCurve = curve;
        if (longitudinal != 0.0) {
            const double direction = (i == 0 && type == StartLowPoint) || afterHigh ? 1.0 : -1.0;
            manholeStation = std::min(std::max(station + direction * longitudinal, first), last);
            locationAtStation(*road, manholeStation, manholePoint, manholeCross, manholeCurve, manholeGrade);
        }
        const double h = rule.getHorizontalOffset();
        // A component road's manhole rim lies on its section's surface.
        double surface = 0.0;
        if (!components || !components->getSurfaceElevationAtOffset(manholeStation, h, surface))
            surface = 0.0;
        const Vec3d placed{manholePoint.x + manholeCross.x * h, manholePoint.y + manholeCross.y * h,
                           manholePoint.z + surface};
        double manholeSides[2] = {-KpNormalCrossFall, -KpNormalCrossFall};
        styledRoadSideSlopes(*road, manholeStation, manholeSides);
        Vec2d manholeSlope = styledRoadCrossDir(manholeSides, h);
        if (components && !components->getCrossDirAtStation(manholeStation, h, manholeSlope))
            manholeSlope = {1.0, 0.0};
        key.manholeLoc = LocAndDirInfo(manholeStation, h, placed, manholeCross, manholeGrade, manholeSlope,
                                       manholeCurve, false, 0.0, flow);
        usage.maxInlets = std::max(usage.maxInlets, static_cast<int>(key.negativeSideInlets.size()
                                                                    + key.positiveSideInlets.size()));
        keys.push_back(std::move(key));
    }
    return true;
}

} // namespace kvon::WaterModelAPI::DrainageDesignUtils::DrainageNetworkUtils
