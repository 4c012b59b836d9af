/*
 * Turns a bridge layout and a stretch of road into a flat list of placed parts: deck, girder
 * groups, girders, bearings, abutments, piers and footings. FromRoad and the Read functions first
 * fill the layout, from the road and from values kept in earlier part definitions, and layOut then
 * only reads it. Its heights hang from the road's centreline downwards, while footings are set
 * from the ground. Spans count from 0 and supports from 0 at the start, and these numbers are the
 * keys under which a part's own sizes and placements are found again. Several keys that layOut
 * writes into the definitions are the ones the Read functions look up, so both sides must change
 * together.
 */
#include "BridgeLayoutGenerator.h"

#include <Oriv_ModelCore/BridgeGirderSection.h>

#include <Oriv_Generator/TileMeshGenerator.h>
#include "AssetInfoGenerator.h"
#include "DesignRoadModel.h"
#include "RoadSideGradings.h"

#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/Superelevation.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QString>

#include <algorithm>
#include <cmath>
#include <memory>

namespace kvon {

namespace {

std::string bridgeLayoutUtf8(const std::wstring& text) { return QString::fromStdWString(text).toStdString(); }

// The I-section those keys describe: x across from the web's centre, y up
// from the bottom flange's underside.
Dom bridgeLayoutSegmentOutline(const Dom& values)
{
    // A missing key reads as 0 and flattens that part of the outline. Widths are halved because x
    // runs from the web's centre: a top flange 0.4 wide spans -0.2 to 0.2.
    const double d = values["Depth"].asDouble(0.0);
    const double top = 0.5 * values["TopFlangeWidth"].asDouble(0.0);
    const double bottom = 0.5 * values["BotFlangeWidth"].asDouble(0.0);
    const double tt = values["TopFlangeThickness"].asDouble(0.0);
    const double bt = values["BotFlangeThickness"].asDouble(0.0);
    const double w = 0.5 * values["WebThickness"].asDouble(0.0);
    // Twelve corners, counterclockwise from the bottom flange's lower left; the first is not
    // repeated at the end. With depth 1.0 and a top flange 0.02 thick, the web ends at y = 0.98.
    const double points[][2] = {{-bottom, 0},     {bottom, 0},  {bottom, bt}, {w, bt},       {w, d - tt},  {top, d - tt},
                                {top, d},         {-top, d},    {-top, d - tt}, {-w, d - tt}, {-w, bt},    {-bottom, bt}};
    Dom outline = Dom::Array();
    for (const auto& p : points) {
        Dom point = Dom::Array();
        point.append(p[0]);
        point.append(p[1]);
        outline.append(point);
    }
    return outline;
}

} // namespace

BridgeLayoutGenerator::BridgeLayoutGenerator(Centreline centreline, Ground ground)
    : m_centreline(std::move(centreline)), m_ground(std::move(ground))
{
}

// The centreline function holds the road by reference, so the road must outlive the generator and
// its copies. The terrain reader is held by a shared pointer, so copies of the ground function use
// the same one.
BridgeLayoutGenerator BridgeLayoutGenerator::ForRoad(const ModelCore::IRoadModel& road, Database* db, double start,
                                                     double end)
{
    BBox2d area;
    // Without geometry for the range the box stays as it was built, and the validity test below
    // keeps it from being widened.
    if (const std::shared_ptr<GeometryBuffer> line = road.getStationRangeGeometry(start, end, 0))
        area = line->GetBBox2d();
    // The footings may reach a little beyond the centreline.
    if (area.isValid())
        area = BBox2d(Vec2d(area.min.x - 50.0, area.min.y - 50.0), Vec2d(area.max.x + 50.0, area.max.y + 50.0));
    // Footings stand on the ground as surveyed: the road's own grading lays
    // the terrain onto the road, which a bridge carries instead.
    auto surveyed = std::make_shared<TileMeshGenerator>(db);
    return BridgeLayoutGenerator([&road](double station, Vec3d& p) { return road.centrelinePoint(station, p); },
                                 [surveyed, area](Vec3d& p) {
                                     // The height is read into a local so that the caller's point
                                     // changes only when ground was found.
                                     double z = 0.0;
                                     if (!area.contains(Vec2d(p.x, p.y)) || !surveyed->surveyedElevation(p.x, p.y, z))
                                         return false;
                                     p.z = z;
                                     return true;
                                 });
}

const std::vector<const char*>& BridgeLayoutGenerator::HaunchHeightKeys()
{
    static const std::vector<const char*> keys = {
        "NominalHaunchHeight",          "LeftInnerGirder1HaunchHeight",  "LeftInnerGirder2HaunchHeight",
        "LeftInnerGirder3HaunchHeight", "RightInnerGirder1HaunchHeight", "RightInnerGirder2HaunchHeight",
        "RightInnerGirder3HaunchHeight", "LeftmostGirderHaunchHeight",   "RightmostGirderHaunchHeight",
        "MidGirderHaunchHeight"};
    return keys;
}

// Each haunch key gets the layout's one height, while ReadDeckHaunches takes only
// NominalHaunchHeight back. The flag is stored as 1.0 or 0.0 because the reader accepts it only as
// a number.
Dom BridgeLayoutGenerator::DeckHaunchValues(const ModelCore::BridgeLayout& layout)
{
    Dom values = Dom::Object();
    values["HasHaunches"] = layout.haunched ? 1.0 : 0.0;
    for (const char* key : HaunchHeightKeys())
        values[key] = layout.haunchHeight;
    return values;
}

// Brings an abutment's kept shape back into the layout. An end other than 1, or none at all,
// counts as the start. Each value is judged alone, so one bad number does not discard the others.
void BridgeLayoutGenerator::ReadAbutmentShape(ModelCore::BridgeLayout& layout, const Dom& abutmentDefinition)
{
    const int end = abutmentDefinition["end"].asInt(-1) == 1 ? 1 : 0;
    ModelCore::BridgeLayout::AbutmentShape& shape = layout.abutmentShapes[end];
    const auto read = [&abutmentDefinition](const char* key, double& value, double low, double high) {
        // NAN as the default makes a missing key fail the finite test, so the layout keeps what it
        // had.
        const double stored = abutmentDefinition[key].asDouble(NAN);
        if (std::isfinite(stored) && stored >= low && stored <= high)
            value = stored;
    };
    read("skew", shape.skew, -89.0, 89.0);
    read("leftOverhang", shape.leftOverhang, 0.0, 1e6);
    read("rightOverhang", shape.rightOverhang, 0.0, 1e6);
    read("offset", shape.offset, 0.0, 1e6);
}

// Brings a footing's kept placement back under its support number, the "place" that layOut writes.
// Inner supports begin at 1, so a smaller number means that none was kept.
void BridgeLayoutGenerator::ReadFoundationShape(ModelCore::BridgeLayout& layout, const Dom& foundationDefinition)
{
    const int64_t place = foundationDefinition["place"].asInt(0);
    if (place < 1)
        return; // laid out before footings kept their own placement
    // Starts from the shape now in force for this place, so values that are missing or out of
    // range keep it when the whole shape is stored below.
    ModelCore::BridgeLayout::FoundationShape shape = layout.foundationShape(int(place));
    const auto read = [&foundationDefinition](const char* key, double& value, double low, double high) {
        const double stored = foundationDefinition[key].asDouble(NAN);
        if (std::isfinite(stored) && stored >= low && stored <= high)
            value = stored;
    };
    read("heightAboveGround", shape.heightAboveGround, -1000.0, 1000.0);
    read("lateralOffset", shape.lateralOffset, -1000.0, 1000.0);
    read("longitudinalOffset", shape.longitudinalOffset, -1000.0, 1000.0);
    read("skew", shape.skew, -89.0, 89.0);
    layout.foundationShapes[int(place)] = shape;
}

// Keeps a pier's skew by its support number, where layOut looks it up. A skew of 0 is stored too;
// a missing one reads as NAN and is ignored.
void BridgeLayoutGenerator::ReadPierShape(ModelCore::BridgeLayout& layout, const Dom& pierDefinition)
{
    const int64_t place = pierDefinition["place"].asInt(0);
    const double skew = pierDefinition["skew"].asDouble(NAN);
    if (place >= 1 && std::isfinite(skew) && skew >= -89.0 && skew <= 89.0)
        layout.pierSkews[int(place)] = skew;
}

// Takes a span's girder count only where it is marked as edited. layOut writes a count into every
// group, so without the mark a plain recount would pin all spans to their old number and a change
// of the layout's count would no longer reach them.
void BridgeLayoutGenerator::ReadGroupGirderCount(ModelCore::BridgeLayout& layout, const Dom& groupDefinition)
{
    const int64_t count = groupDefinition["girderCount"].asInt(0);
    if (groupDefinition["girderCountEdited"].asBool(false) && count >= 1 && count <= 100)
        layout.spanGirderCounts[int(groupDefinition["span"].asInt(0))] = int(count);
}

// Takes a span's spacing only when it is marked as edited, for the same reason as the girder
// count. Start and end are stored as a pair, so one bad value rejects both.
void BridgeLayoutGenerator::ReadGroupSpacings(ModelCore::BridgeLayout& layout, const Dom& groupDefinition)
{
    const double start = groupDefinition["startLateralSpacing"].asDouble(NAN);
    const double end = groupDefinition["endLateralSpacing"].asDouble(NAN);
    if (groupDefinition["spacingEdited"].asBool(false) && std::isfinite(start) && std::isfinite(end) && start >= 0.0
        && end >= 0.0)
        layout.spanSpacings[int(groupDefinition["span"].asInt(0))] = {start, end};
}

// Gaps carry no edit mark; a pair that adds up to 0 is simply not stored. A gap at one end is
// enough: 0.1 and 0 is kept, while a negative value on either side drops the pair.
void BridgeLayoutGenerator::ReadGroupGaps(ModelCore::BridgeLayout& layout, const Dom& groupDefinition)
{
    const double start = groupDefinition["startGap"].asDouble(0.0);
    const double end = groupDefinition["endGap"].asDouble(0.0);
    if (std::isfinite(start) && std::isfinite(end) && start >= 0.0 && end >= 0.0 && start + end > 0.0)
        layout.spanGaps[int(groupDefinition["span"].asInt(0))] = {start, end};
}

// Reads back what DeckHaunchValues wrote. The slices are carried over as they stand, and layOut
// puts them into the new deck's definition, so they outlive a new layout.
void BridgeLayoutGenerator::ReadDeckHaunches(ModelCore::BridgeLayout& layout, const Dom& deckDefinition)
{
    const Dom& values = deckDefinition["parametricValues"];
    if (values["HasHaunches"].isNumber())
        layout.haunched = values["HasHaunches"].asDouble(1.0) != 0.0;
    const double height = values["NominalHaunchHeight"].asDouble(NAN);
    // A height that is no length keeps the layout's.
    if (std::isfinite(height) && height >= 0.0)
        layout.haunchHeight = height;
    if (deckDefinition["slices"].isArray())
        layout.deckSlices = deckDefinition["slices"];
}

double BridgeLayoutGenerator::capTop(const ModelCore::BridgeLayout& layout, double deckTop)
{
    return deckTop - layout.deckTopToCapTop();
}

double BridgeLayoutGenerator::footingTop(const ModelCore::BridgeLayout& layout, double ground)
{
    return ground + layout.footingHeightAboveGround;
}

// Uses the layout's common footing height; layOut calls the other overload with each place's own.
double BridgeLayoutGenerator::columnHeight(const ModelCore::BridgeLayout& layout, double deckTop, double ground)
{
    return columnHeight(layout, deckTop, ground, layout.footingHeightAboveGround);
}

// The column fills what is left between the cap's underside and the footing's top. With the deck
// top at 20, the cap top 2 below it, a cap 1 high, ground at 10 and a footing 0.5 above it, that
// is 20 - 2 - 1 - 10.5 = 6.5. Ground too high for a column gives 0, not a negative height.
double BridgeLayoutGenerator::columnHeight(const ModelCore::BridgeLayout& layout, double deckTop, double ground,
                                           double heightAboveGround)
{
    return std::max(0.0, capTop(layout, deckTop) - layout.capHeight - (ground + heightAboveGround));
}

// Slopes are signed outward from the crown: positive rises, negative falls. The plain cross slope
// is stated as a fall, hence the minus: 0.02 gives -0.02. It stands in on a side whose banked
// slope is not finite.
double BridgeLayoutGenerator::sideSlope(const ModelCore::BridgeLayout& layout, bool left)
{
    const double banked = left ? layout.crossSlopeLeft : layout.crossSlopeRight;
    return std::isfinite(banked) ? banked : -layout.crossSlope;
}

// Positive offsets lie to the left of the centreline. With the centre at 10 and a right slope of
// 0.03, offset -4 gives 10 + 0.03 * 4 = 10.12.
double BridgeLayoutGenerator::deckTopAt(const ModelCore::BridgeLayout& layout, double centreTop, double offset)
{
    return centreTop + sideSlope(layout, offset > 0.0) * std::abs(offset);
}

// Interpolates between the listed stations and holds the first and last slopes beyond them. The
// list must be in ascending order of station, since the search stops at the first entry not
// passed. An empty list means one slope for the whole deck.
double BridgeLayoutGenerator::sideSlopeAt(const ModelCore::BridgeLayout& layout, bool left, double station)
{
    const auto& at = layout.crossSlopes;
    if (at.empty())
        return sideSlope(layout, left);
    const auto side = [left](const ModelCore::BridgeLayout::CrossSlopeAt& c) { return left ? c.left : c.right; };
    if (station <= at.front().station)
        return side(at.front());
    for (size_t k = 1; k < at.size(); ++k) {
        if (station > at[k].station)
            continue;
        const double span = at[k].station - at[k - 1].station;
        // Here the station is past entry k - 1 but not past entry k. With -0.02 at 100 and 0.04 at
        // 120, station 110 gives t = 0.5 and a slope of 0.01.
        const double t = span > 0.0 ? (station - at[k - 1].station) / span : 1.0;
        return side(at[k - 1]) + (side(at[k]) - side(at[k - 1])) * t;
    }
    return side(at.back());
}

double BridgeLayoutGenerator::deckTopAt(const ModelCore::BridgeLayout& layout, double centreTop, double offset,
                                        double station)
{
    return centreTop + sideSlopeAt(layout, offset > 0.0, station) * std::abs(offset);
}

// Fills in the deck's width and banking from the road. A width found neither on the road nor on
// its row leaves the layout's own in place.
void BridgeLayoutGenerator::FromRoad(ModelCore::BridgeLayout& layout, const ModelCore::IRoadModel& road,
                                     const Database* db, double start, double end)
{
    // The deck is as wide as the road over the bridge; a road that keeps no
    // widths of its own may still carry them on its row.
    double left = 0.0, right = 0.0;
    if (road.getRoadWidths(start, end, left, right)) {
        layout.deckWidth = left + right;
    } else if (db && road.id().isValid()) {
        RoadSideGradings::SideWidthsOf(*db, road.id(), left, right);
        if (left + right > 0.0)
            layout.deckWidth = left + right;
    }
    // The deck banks as the road does along it: the slopes at its ends and
    // at each critical station of the road's superelevation between them
    // (straight between those, as the road's own transitions run); the
    // slopes at its middle stand for the whole deck where one is asked.
    layout.crossSlopes.clear();
    const auto superelevation = road.superelevation();
    // The list was emptied just above, so a road without superelevation leaves sideSlopeAt to its
    // single slope per side.
    if (!superelevation)
        return;
    using ModelCore::Superelevation::ISuperelevation;
    const auto curves = superelevation->getAllCurvesSuperElevData();
    double middleLeft = NAN, middleRight = NAN;
    // The middle is the same whichever way round the two ends are given, so it can be taken before
    // they are swapped. Slopes already in the layout stay if the road gives none here.
    if (ISuperelevation::SideSlopesAt(curves, (start + end) / 2.0, middleLeft, middleRight)) {
        layout.crossSlopeLeft = middleLeft;
        layout.crossSlopeRight = middleRight;
    }
    if (start > end)
        std::swap(start, end);
    // The start is always listed, with code 0 until a critical station within 1e-6 lends it its
    // own. For a bridge from 100 to 160 and critical stations 100, 130 and 180, the result is 100
    // and 130 with their codes, then 160 with code 0. Critical stations are added in the order the
    // road gives them, and sideSlopeAt relies on that order ascending.
    std::vector<std::pair<double, int>> stations{{start, 0}};
    for (const auto& critical : superelevation->criticalStations())
        if (critical.station > start + 1e-6 && critical.station < end - 1e-6)
            stations.emplace_back(critical.station, critical.code);
        else if (std::abs(critical.station - start) <= 1e-6)
            stations.front().second = critical.code;
        else if (std::abs(critical.station - end) <= 1e-6)
            stations.emplace_back(end, critical.code);
    // Adds the end unless a critical station has already supplied it, so the list covers the whole
    // deck without a double entry.
    if (stations.back().first < end - 1e-6)
        stations.emplace_back(end, 0);
    bool banked = false;
    for (const auto& [station, code] : stations) {
        ModelCore::BridgeLayout::CrossSlopeAt at;
        at.station = station;
        at.code = code;
        // Seeded with the plain fall to both sides before the road's slopes are asked for.
        at.left = at.right = -layout.crossSlope;
        // The call must stand before "|| banked". The other way round, the first success would
        // skip it for the later stations and leave them with the plain fall.
        banked = ISuperelevation::SideSlopesAt(curves, station, at.left, at.right) || banked;
        layout.crossSlopes.push_back(at);
    }
    // A superelevation that never reaches the bridge leaves its one crown.
    if (!banked)
        layout.crossSlopes.clear();
}

// Spreads the girders evenly, the outer ones half a spacing in from the deck's edges. A deck 12
// wide with 4 girders has spacing 3 and offsets 4.5, 1.5, -1.5 and -4.5.
std::vector<double> BridgeLayoutGenerator::girderOffsets(const ModelCore::BridgeLayout& layout)
{
    const int m = std::max(1, layout.girderCount);
    return girderOffsets(m, layout.deckWidth / m);
}

// Offsets run from left to right and are centred on the road, so index 0 is the leftmost girder;
// girder sizes are looked up by this index. A count below 1 gives one girder on the centreline.
std::vector<double> BridgeLayoutGenerator::girderOffsets(int count, double spacing)
{
    std::vector<double> offsets;
    const int m = std::max(1, count);
    for (int j = 0; j < m; ++j)
        offsets.push_back(spacing * ((m - 1) / 2.0 - j));
    return offsets;
}

// Settles the support stations first, then the road's position and heading at each, and only then
// builds parts from them. The list holds the deck, then for each span its group followed by each
// girder's two bearings and the girder, and finally the supports from start to end, each pier
// followed by its footing. On failure the caller's list is left alone and the reason goes to
// error, which may be null.
bool BridgeLayoutGenerator::layOut(const ModelCore::BridgeLayout& layout, double start, double end,
                                   std::vector<BridgePartPlan>& parts, std::wstring* error) const
{
    const auto fail = [error](const std::wstring& text) {
        if (error)
            *error = text;
        return false;
    };
    if (start > end)
        std::swap(start, end);
    const double length = end - start;
    // Written as negated comparisons so that NaN is refused as well as zero and negative values.
    if (!(length > 0.0) || !(layout.deckWidth > 0.0) || !(layout.pierSpacing > 0.0))
        return fail(L"The bridge has no length or width to lay out.");
    std::vector<double> stations{start};
    // Kept stations are sorted, and those that repeat or lie on or outside the ends are dropped.
    // For a bridge from 0 to 90, kept stations 60, 30, 30 and 95 leave 30 and 60.
    if (layout.pierStationsKept) {
        std::vector<double> kept = layout.pierStations;
        std::sort(kept.begin(), kept.end());
        for (const double s : kept)
            if (s > stations.back() + 1e-6 && s < end - 1e-6)
                stations.push_back(s);
    } else {
        // Takes the fewest equal spans no longer than the pier spacing: 100 with spacing 30 gives
        // 4 spans of 25. The 1e-9 stops rounding from adding a span when the length is a whole
        // multiple of the spacing.
        const int count = std::max(1, static_cast<int>(std::ceil(length / layout.pierSpacing - 1e-9)));
        for (int i = 1; i < count; ++i)
            stations.push_back(start + i * (length / count));
    }
    stations.push_back(end);
    // An abutment set in from its end is the span's support there; the
    // deck still runs the bridge's length and the piers keep their places.
    const double startSupport = start + std::max(0.0, layout.abutmentShapes[0].offset);
    const double endSupport = end - std::max(0.0, layout.abutmentShapes[1].offset);
    // With ends 0 and 100, piers at 25, 50 and 75 and a start offset of 30, the supports become
    // 30, 50, 75 and 100. Losing a pier renumbers the supports and spans after it, and so changes
    // which stored sizes and shapes they pick up. Offsets that meet or cross are ignored
    // altogether.
    if (startSupport < endSupport) {
        std::vector<double> supported{startSupport};
        for (size_t i = 1; i + 1 < stations.size(); ++i)
            if (stations[i] > startSupport + 1e-6 && stations[i] < endSupport - 1e-6)
                supported.push_back(stations[i]);
        supported.push_back(endSupport);
        stations = std::move(supported);
    }
    // At least 1, since both ends are always in the list.
    const int spans = static_cast<int>(stations.size()) - 1;

    // A support's centre point and the road's heading there.
    struct Support {
        double station;
        Vec3d centre;
        // Both have unit length in plan; left is along turned a quarter counterclockwise, which
        // makes positive offsets lie to the left.
        Vec2d along, left;
    };
    const auto support = [&](double station, Support& s) {
        s.station = station;
        if (!m_centreline(station, s.centre))
            return false;
        Vec3d a, b;
        // The heading is taken from a point on either side, at most 0.5 away and closer on a
        // bridge shorter than 2. At the bridge's ends the outer point is held to the end itself,
        // so the road is never asked beyond the bridge.
        const double h = std::min(0.5, length / 4.0);
        if (!m_centreline(std::max(start, station - h), a) || !m_centreline(std::min(end, station + h), b))
            return false;
        Vec2d d(b.x - a.x, b.y - a.y);
        const double n = std::hypot(d.x, d.y);
        // Two points at the same place in plan give no heading, and dividing by their distance
        // would spread NaN into every part at this support.
        if (!(n > 0.0))
            return false;
        s.along = Vec2d(d.x / n, d.y / n);
        s.left = Vec2d(-s.along.y, s.along.x);
        return true;
    };
    std::vector<Support> supports(spans + 1);
    for (int i = 0; i <= spans; ++i)
        if (!support(stations[i], supports[i]))
            return fail(L"The road has no point at a support of the bridge.");
    const auto at = [](const Support& s, double offset, double z) {
        return Vec3d(s.centre.x + s.left.x * offset, s.centre.y + s.left.y * offset, z);
    };
    const auto heading = [](const Support& s) { return std::atan2(s.along.y, s.along.x) * 180.0 / M_PI; };
    // Used below as a drop from the deck's top to its underside, not as an elevation.
    const double deckUnder = layout.deckUnderside();

    // Parts gather here and reach the caller only at the end, so a failure along the deck hands
    // over no half-built bridge.
    std::vector<BridgePartPlan> out;
    // The deck, along the centreline every metre.
    {
        BridgePartPlan deck;
        deck.classType = ClassType_Deck;
        deck.name = L"Deck";
        const int steps = std::max(1, static_cast<int>(std::ceil(length)));
        for (int k = 0; k <= steps; ++k) {
            Vec3d p;
            // The last point uses the end itself, because the summed steps could round to a
            // station just past it.
            const double station = k == steps ? end : start + k * (length / steps);
            if (!m_centreline(station, p))
                return fail(L"The road has no point under the bridge's deck.");
            deck.points.push_back(p);
        }
        deck.partSizeId = layout.deckSize;
        deck.dimensions = {{L"Length", length}, {L"Width", layout.deckWidth}, {L"Thickness", layout.deckThickness}};
        deck.definition = Dom::Object();
        deck.definition["crossSlope"] = layout.crossSlope;
        // Rise over run out from the crown, per side, as the mesher slopes it.
        deck.definition["crossSlopeLeft"] = sideSlope(layout, true);
        deck.definition["crossSlopeRight"] = sideSlope(layout, false);
        // Both sides' slopes where they change along the deck, at their
        // distance from its start, for the mesher; the road's critical
        // stations among them are the deck's superelevation points.
        if (!layout.crossSlopes.empty()) {
            Dom slopes = Dom::Array(), points = Dom::Array();
            for (const auto& at : layout.crossSlopes) {
                Dom slope = Dom::Object();
                slope["offset"] = at.station - start;
                slope["left"] = at.left;
                slope["right"] = at.right;
                slopes.append(std::move(slope));
                // Code 0 marks an end that was added only to close the list, so it shapes the
                // slopes but is no superelevation point.
                if (at.code != 0) {
                    Dom point = Dom::Object();
                    point["station"] = at.station;
                    point["code"] = int64_t(at.code);
                    points.append(std::move(point));
                }
            }
            deck.definition["crossSlopes"] = std::move(slopes);
            deck.definition["superelevationPoints"] = std::move(points);
        }
        deck.definition["width"] = layout.deckWidth;
        deck.definition["thickness"] = layout.deckThickness;
        deck.definition["parametricValues"] = BridgeLayoutGenerator::DeckHaunchValues(layout);
        if (layout.deckSlices.isArray())
            deck.definition["slices"] = layout.deckSlices;
        out.push_back(std::move(deck));
    }

    const std::vector<double> styleOffsets = girderOffsets(layout);
    const double bearingStack = layout.solePlateHeight + layout.bearingHeight + layout.masonryPlateHeight;
    for (int i = 0; i < spans; ++i) {
        const Support& a = supports[i];
        const Support& b = supports[i + 1];
        const auto own = layout.spanGirderCounts.find(i);
        std::vector<double> offsets = styleOffsets;
        if (own != layout.spanGirderCounts.end()) {
            // A copy of the layout with only the count changed lets girderOffsets spread this
            // span's girders by the same rule as the rest.
            ModelCore::BridgeLayout counted = layout;
            counted.girderCount = own->second;
            offsets = girderOffsets(counted);
        }
        // Spread across the deck unless the user spaced them; then the
        // spacing may differ from the span's start to its end.
        double startSpacing = layout.deckWidth / offsets.size(), endSpacing = startSpacing;
        // A spacing set for the span keeps its girder count and stays centred on the road,
        // whatever the deck's width. Five girders spaced 2 at the start and 3 at the end run from
        // offsets 4 to -4 there and from 6 to -6 here.
        const auto spaced = layout.spanSpacings.find(i);
        if (spaced != layout.spanSpacings.end()) {
            startSpacing = spaced->second.first;
            endSpacing = spaced->second.second;
            offsets = girderOffsets(int(offsets.size()), startSpacing);
        }
        // Built with the same count, so index j names the same girder at both ends.
        const std::vector<double> endOffsets = girderOffsets(int(offsets.size()), endSpacing);
        BridgePartPlan group;
        group.classType = ClassType_GirderGroup;
        group.name = L"Span " + std::to_wstring(i + 1);
        group.points = {at(a, 0.0, a.centre.z - deckUnder), at(b, 0.0, b.centre.z - deckUnder)};
        group.dimensions = {{L"Length", b.station - a.station}};
        group.definition = Dom::Object();
        group.definition["span"] = i;
        group.definition["startStation"] = a.station;
        group.definition["endStation"] = b.station;
        group.definition["girderCount"] = static_cast<int>(offsets.size());
        // Written only for a count set for this span; ReadGroupGirderCount takes the count back
        // only with this mark.
        if (own != layout.spanGirderCounts.end())
            group.definition["girderCountEdited"] = true;
        group.definition["spacing"] = startSpacing;
        group.definition["startLateralSpacing"] = startSpacing;
        group.definition["endLateralSpacing"] = endSpacing;
        if (spaced != layout.spanSpacings.end())
            group.definition["spacingEdited"] = true;
        out.push_back(std::move(group));
        for (size_t j = 0; j < offsets.size(); ++j) {
            const double o = offsets[j], oEnd = endOffsets[j];
            // A girder of a size of its own takes that size's section;
            // its bearings follow its underside.
            const ModelCore::BridgeLayout* sized = &layout;
            // Declared outside the branch because sized may point to it for the rest of this
            // girder. The layout is copied only when the girder has a size of its own.
            ModelCore::BridgeLayout own;
            const auto ownSize = layout.girderSizes.find({i, static_cast<int>(j)});
            if (ownSize != layout.girderSizes.end()) {
                // Only the size, section, depth, flange width and web thickness are replaced. The
                // girder's top is still set from the layout's deck, so a deeper girder reaches
                // further down and its bearings go with it.
                own = layout;
                own.girderSize = ownSize->second.id;
                own.girderSectionId = ownSize->second.sectionId;
                own.girderDepth = ownSize->second.depth;
                own.girderFlangeWidth = ownSize->second.flangeWidth;
                own.girderWebThickness = ownSize->second.webThickness;
                sized = &own;
            }
            const ModelCore::BridgeLayout& g = *sized;
            BridgePartPlan girder;
            girder.classType = ClassType_Girder;
            girder.name = L"Span " + std::to_wstring(i + 1) + L" girder " + std::to_wstring(j + 1);
            girder.partSizeId = g.girderSize;
            // Its top under the deck slab at its offset.
            girder.points = {at(a, o, deckTopAt(layout, a.centre.z, o, a.station) - deckUnder),
                             at(b, oEnd, deckTopAt(layout, b.centre.z, oEnd, b.station) - deckUnder)};
            // Combines the station difference, the sideways shift and the rise. A span of 40 whose
            // girder moves 3 sideways on level road gives about 40.11. Along the road it is the
            // station difference that counts, not the straight distance between the two points.
            double girderLength = std::sqrt(std::pow(b.station - a.station, 2) + std::pow(oEnd - o, 2)
                                            + std::pow(girder.points[1].z - girder.points[0].z, 2));
            // End gaps: the girder stops that far short of each support,
            // its bearings with it.
            if (const auto gapped = layout.spanGaps.find(i); gapped != layout.spanGaps.end()
                && girderLength > 0.0 && gapped->second.first + gapped->second.second < girderLength) {
                // Both ends are copied first, since each cut is measured on the untrimmed line. A
                // length of 30 with gaps 0.3 and 0.6 moves the ends by 1% and 2% and leaves 29.1.
                // Gaps that would use up the whole girder are not applied.
                const Vec3d p0 = girder.points[0], p1 = girder.points[1];
                girder.points[0] = p0 + (p1 - p0) * (gapped->second.first / girderLength);
                girder.points[1] = p1 - (p1 - p0) * (gapped->second.second / girderLength);
                girderLength -= gapped->second.first + gapped->second.second;
            }
            girder.rotation = heading(a);
            girder.dimensions = {{L"Length", girderLength},
                                 {L"Depth", g.girderDepth},
                                 {L"Width", g.girderFlangeWidth}};
            girder.definition = Dom::Object();
            girder.definition["span"] = i;
            girder.definition["index"] = static_cast<int>(j);
            girder.definition["segments"] = Dom::Array();
            // A precast girder is one section over its length (stated at
            // both ends where its span's spacing differs from start to end,
            // so that each end keeps its lateral offset); a steel plate
            // girder is a run of plates, stated by the segments at its two
            // ends, each sliced where the plates end.
            const Dom values = ModelCore::BridgeGirderSectionValues(g);
            // Exact equality works here because both offsets come from the same formula, so equal
            // spacings give identical values.
            const bool oneSegment = layout.girdersConcrete && oEnd == o;
            for (const double position : oneSegment ? std::vector<double>{0.0} : std::vector<double>{0.0, girderLength}) {
                Dom segment = Dom::Object();
                segment["position"] = position;
                // Position 0 takes the offset at the span's start, and the segment at the far end
                // takes the one there.
                segment["offset"] = position > 0.0 ? oEnd : o;
                segment["parametricValues"] = values;
                segment["crossSection"] = bridgeLayoutSegmentOutline(values);
                segment["slices"] = Dom::Array();
                if (!layout.girdersConcrete) {
                    Dom slice = Dom::Object();
                    slice["position"] = position;
                    segment["slices"].append(slice);
                }
                girder.definition["segments"].append(segment);
            }
            girder.definition["parametricValues"] = values;
            Dom data = Dom::Object();
            data["length"] = girderLength;
            data["designType"] = layout.girdersConcrete ? 2 : 3;
            if (!g.girderSectionId.empty())
                data["ADrolmSectionID"] = bridgeLayoutUtf8(g.girderSectionId);
            if (!layout.girdersConcrete) {
                // One plate of each over the girder's length, as the section states it.
                const auto plate = [girderLength](double thickness, const char* side, double width) {
                    Dom list = Dom::Array();
                    Dom p = Dom::Object();
                    p["startOffset"] = 0.0;
                    p["endOffset"] = girderLength;
                    p["startThickness"] = thickness;
                    p["endThickness"] = thickness;
                    // The side completes the key: "Width" gives startWidth and endWidth for
                    // flanges, "Depth" gives startDepth and endDepth for the web.
                    p[std::string("start") + side] = width;
                    p[std::string("end") + side] = width;
                    list.append(std::move(p));
                    return list;
                };
                data["topFlanges"] = plate(layout.steelFlangeThickness, "Width", g.girderFlangeWidth);
                data["bottomFlanges"] = plate(layout.steelFlangeThickness, "Width", g.girderFlangeWidth);
                // The web fills the depth between the flanges: a girder 1.2 deep with flanges of
                // 0.025 has a web 1.15 deep.
                data["webs"] = plate(layout.steelWebThickness, "Depth",
                                     g.girderDepth - 2.0 * layout.steelFlangeThickness);
            }
            girder.definition["girderData"] = data;
            if (layout.girdersConcrete) {
                Dom material = Dom::Object();
                material["concreteStrength"] = layout.girderConcreteStrength;
                material["concreteStrengthAtTransfer"] = layout.girderConcreteStrengthAtTransfer;
                material["tendonStrength"] = layout.tendonStrength;
                material["tendonProofStrength"] = layout.tendonProofStrength;
                material["initialPrestress"] = layout.initialPrestress;
                material["initialPrestressK7"] = layout.initialPrestressK7;
                material["initialPrestressK8"] = layout.initialPrestressK8;
                girder.definition["material"] = material;
            }
            // A bearing under each end, on its plates.
            for (int e = 0; e < 2; ++e) {
                // Taken after the end gaps were applied, so the bearing moves in with the girder.
                // Its point is the foot of the stack: a girder top at 18, depth 1.5 and a stack of
                // 0.2 give 16.3.
                const Vec3d& top = girder.points[e];
                BridgePartPlan bearing;
                bearing.classType = ClassType_Bearing;
                bearing.name = girder.name + (e == 0 ? L" bearing start" : L" bearing end");
                bearing.points = {Vec3d(top.x, top.y, top.z - g.girderDepth - bearingStack)};
                bearing.rotation = girder.rotation;
                bearing.dimensions = {{L"Height", bearingStack},
                                      {L"Width", layout.bearingWidth},
                                      {L"Depth", layout.bearingDepth}};
                bearing.definition = Dom::Object();
                bearing.definition["span"] = i;
                bearing.definition["girder"] = static_cast<int>(j);
                bearing.definition["end"] = e;
                out.push_back(std::move(bearing));
            }
            // Added after its bearings because the move empties the girder, and they read its
            // name, points and rotation.
            out.push_back(std::move(girder));
        }
    }

    // Piers at the inner supports, abutments at the ends.
    for (int i = 0; i <= spans; ++i) {
        const Support& s = supports[i];
        const double cap = capTop(layout, s.centre.z);
        // Only x and y matter going in; the ground function fills in z. Without such a function,
        // or where it finds nothing, the supports below fall back to heights taken from the cap.
        Vec3d ground(s.centre.x, s.centre.y, 0.0);
        const bool hasGround = m_ground && m_ground(ground);
        const std::wstring number = std::to_wstring(i);
        if (i == 0 || i == spans) {
            BridgePartPlan abutment;
            abutment.classType = ClassType_Abutment;
            abutment.name = i == 0 ? L"Abutment start" : L"Abutment end";
            // With overhangs 1.0 on the left and 0.4 on the right the abutment is 1.4 wider than
            // the deck and its centre moves 0.3 to the left, so each edge passes the deck's by its
            // own overhang.
            const ModelCore::BridgeLayout::AbutmentShape& shape = layout.abutmentShapes[i == 0 ? 0 : 1];
            // Centred between its two overhangs.
            const Vec3d centre = at(s, (shape.leftOverhang - shape.rightOverhang) / 2.0, cap);
            abutment.points = {centre};
            abutment.rotation = heading(s) + shape.skew;
            // With the cap at 18, ground at 14 and 1 underground, the bottom is 13 and the height
            // 5. Without ground the height is just the part underground.
            const double bottom = (hasGround ? ground.z : cap) - layout.abutmentHeightUnderground;
            double thickness = layout.abutmentDepth;
            abutment.partSizeId = layout.abutmentSize;
            // Sizes are keyed 0 for the start and 1 for the end, not by support number, so they
            // hold when the number of spans changes.
            if (const auto ownSize = layout.abutmentSizes.find(i == 0 ? 0 : 1); ownSize != layout.abutmentSizes.end()) {
                abutment.partSizeId = ownSize->second.id;
                thickness = ownSize->second.thickness;
            }
            abutment.dimensions = {{L"Height", std::max(0.0, cap - bottom)},
                                   {L"Width", layout.deckWidth + shape.leftOverhang + shape.rightOverhang},
                                   {L"Thickness", thickness}};
            abutment.definition = Dom::Object();
            abutment.definition["station"] = s.station;
            abutment.definition["end"] = i == 0 ? 0 : 1;
            abutment.definition["skew"] = shape.skew;
            abutment.definition["leftOverhang"] = shape.leftOverhang;
            abutment.definition["rightOverhang"] = shape.rightOverhang;
            if (shape.offset > 0.0)
                abutment.definition["offset"] = shape.offset;
            out.push_back(std::move(abutment));
            // The ends get neither pier nor footing.
            continue;
        }
        const ModelCore::BridgeLayout::FoundationShape place = layout.foundationShape(i);
        // Without ground the column has no height, and the footing's top is then placed directly
        // at the cap's underside.
        const double column = hasGround ? columnHeight(layout, s.centre.z, ground.z, place.heightAboveGround) : 0.0;
        BridgePartPlan pier;
        pier.classType = ClassType_Pier;
        pier.name = L"Pier " + number;
        // A pier of a size of its own takes that size's column.
        ModelCore::BridgeLayout::PierSize size{layout.pierSize, layout.columnWidth, layout.columnDepth,
                                               layout.columnRound};
        // Replaces the identifier, both column measures and the round flag together, so the column
        // never mixes two sizes.
        if (const auto ownPier = layout.pierSizes.find(i); ownPier != layout.pierSizes.end())
            size = ownPier->second;
        pier.partSizeId = size.id;
        // The point is the cap's top, while the Height below is the column's alone; the cap's own
        // height is kept in the definition.
        pier.points = {Vec3d(s.centre.x, s.centre.y, cap)};
        const auto ownSkew = layout.pierSkews.find(i);
        const double pierSkew = ownSkew == layout.pierSkews.end() ? 0.0 : ownSkew->second;
        pier.rotation = heading(s) + pierSkew;
        pier.dimensions = {{L"Height", column}, {L"Diameter", size.columnWidth}, {L"CapWidth", layout.deckWidth}};
        pier.definition = Dom::Object();
        pier.definition["station"] = s.station;
        pier.definition["capHeight"] = layout.capHeight;
        pier.definition["capDepth"] = layout.capDepth;
        pier.definition["columnWidth"] = size.columnWidth;
        pier.definition["columnDepth"] = size.columnDepth;
        pier.definition["columnRound"] = size.columnRound;
        pier.definition["columnHeight"] = column;
        pier.definition["groundFound"] = hasGround;
        // Its skew, and the road's heading it is measured from (degrees,
        // counterclockwise from east), for the pier's azimuth.
        pier.definition["place"] = i;
        pier.definition["skew"] = pierSkew;
        pier.definition["roadHeading"] = heading(s);
        out.push_back(std::move(pier));

        BridgePartPlan footing;
        footing.classType = ClassType_PierFoundation;
        footing.name = L"Pier " + number + L" footing";
        // The same height above ground went into the column, so the column's foot meets the
        // footing's top wherever the column has any height.
        const double top = hasGround ? ground.z + place.heightAboveGround : cap - layout.capHeight;
        // Both offsets follow the road's directions at the support, sideways first and then along
        // it. The footing's skew turns it about the resulting point and does not turn the offsets.
        const Vec3d aside = at(s, place.lateralOffset, top);
        footing.points = {Vec3d(aside.x + s.along.x * place.longitudinalOffset,
                                aside.y + s.along.y * place.longitudinalOffset, top)};
        footing.rotation = heading(s) + place.skew;
        ModelCore::BridgeLayout::FootingSize footingSize{layout.footingSize, layout.footingLength,
                                                         layout.footingWidth, layout.footingDepth};
        if (const auto ownSize = layout.footingSizes.find(i); ownSize != layout.footingSizes.end())
            footingSize = ownSize->second;
        footing.partSizeId = footingSize.id;
        footing.dimensions = {{L"Length", footingSize.length},
                              {L"Width", footingSize.width},
                              {L"Thickness", footingSize.thickness}};
        footing.definition = Dom::Object();
        // Spelled just like the pier's name above, which is what ties the footing to its pier;
        // change both together.
        footing.definition["pier"] = bridgeLayoutUtf8(L"Pier " + number);
        footing.definition["place"] = i;
        footing.definition["heightAboveGround"] = place.heightAboveGround;
        footing.definition["lateralOffset"] = place.lateralOffset;
        footing.definition["longitudinalOffset"] = place.longitudinalOffset;
        footing.definition["skew"] = place.skew;
        out.push_back(std::move(footing));
    }
    // Replaces whatever the caller's list held instead of adding to it.
    parts = std::move(out);
    return true;
}

} // namespace kvon
