/*
 * Keeps the stored junctions in step with the roads and railways after a change. Changed features
 * are collected with addFeature(), then update() does the work: it loads the changed lines,
 * crosses them in plan with the lines near them, turns each crossing into arms and looks for the
 * junction that stood there before. A match is left alone or stored again under its id, a crossing
 * without one gets a new intersection, and junctions that no crossing claims are deleted. The
 * caller gets back the features touched, and refused crossings go to a presenter shared by the
 * whole process.
 */
#include "RoadTopology.h"

#include "DesignRoadModel.h"

#include "IntersectionModel.h"
#include "RoadSideGradings.h"
#include "RoundaboutModel.h"

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/JunctionSurface.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_FeatureStore/Expression.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kvon {

namespace {

// Declared ahead because RtpRoad::width() calls it, while its definition stands below the structs.
double rtpWidth(const Database* db, const ClassFeatureID& id);

// Roads and railways meet alike: a level crossing is a junction too.
bool rtpLinear(ClassType type)
{
    return type == ClassType_Road || type == ClassType_Railway;
}

std::vector<ClassID> rtpLinearClasses(const Database* db)
{
    std::vector<ClassID> classes = db->GetClassIDs(ClassType_Road);
    const std::vector<ClassID> railways = db->GetClassIDs(ClassType_Railway);
    classes.insert(classes.end(), railways.begin(), railways.end());
    return classes;
}

// A road's centreline in plan, with its heights when it has them. Every
// road near a changed one is read; its width and a design road's profile
// are looked up only for the roads that cross.
struct RtpRoad {
    ClassFeatureID id;
    std::vector<Vec3d> points;
    // Runs parallel to `points`, starts at 0 and grows with them, since rtpReadRoad drops a point
    // that repeats the one before it in plan. pointAt() relies on that order for its binary
    // search.
    std::vector<double> stations; // plan metres to each point
    bool is3D = false;
    bool designed = false; // a design road's row
    BBox2d extent;
    const Database* db = nullptr;
    // A design road's profile: its row keeps heights only at its plan
    // vertices, the profile's curves and grades lie between.
    mutable std::shared_ptr<const IDesignGeometryDef> design;
    // Set before the read is tried, so a road whose geometry cannot be initialised is not read
    // again for each height asked of it.
    mutable bool designRead = false;
    // NAN means not looked up yet. width() fills it on first use, and rtpReadRoad puts it back
    // when the object is loaded with another row.
    mutable double drawnWidth = NAN;

    double width() const
    {
        if (std::isnan(drawnWidth))
            drawnWidth = rtpWidth(db, id);
        return drawnWidth;
    }

    // The height at a plan point of the road: its profile's, else its row's.
    double heightAt(const Vec3d& p) const
    {
        // Only a design road with heights in its row is worth this read; other roads go straight
        // to the height of `p`. The result stays in `design` for later calls.
        if (!designRead && designed && is3D) {
            designRead = true;
            DesignGeometryFeaturizerBase reader(const_cast<Database*>(db));
            if (reader.initializeDesignGeometry(id))
                design = reader.getDesignGeometry();
        }
        if (design) {
            // The alignment and profile count from the reference point, so it is taken off the
            // plan point going in and its height added coming out: a reference at 100 and a
            // profile height of 2.5 give 102.5. A point for which no station or no elevation is
            // found falls back to the row's height.
            const Vec3d reference = design->getReferencePoint();
            const auto manager = design->getConstraintManager();
            double station = 0.0, z = 0.0;
            if (manager && manager->hasProfile() && manager->getStationAtPoint(p - reference, station)
                && manager->getElevationAtStation(station, z))
                return reference.z + z;
        }
        return p.z;
    }

    // As wide as its lane zones make it at a station of its row.
    double widthAt(double station) const
    {
        if (!designed)
            return width();
        // The arm built from this width is centred on the road's line, so the wider side counts
        // twice: 5 to the left and 3.5 to the right give 10, not 8.5. If neither side has any
        // width, the road's overall width is used.
        double left = 0.0, right = 0.0;
        DesignRoadModel::SideWidthsAlong(*db, id, station, left, right);
        const double across = 2.0 * std::max(left, right);
        return across > 0.0 ? across : width();
    }

    double length() const { return stations.empty() ? 0.0 : stations.back(); }
    Vec3d pointAt(double station) const
    {
        if (points.empty())
            return Vec3d();
        // Finds the first vertex beyond the station, so the one before it starts the segment. With
        // stations 0, 10 and 30, station 15 gives i = 1 and t = 5 / 20 = 0.25. Stations before the
        // start or past the end are held to the end points, as rtpArms may reach them through
        // rounding.
        const auto it = std::upper_bound(stations.begin(), stations.end(), station);
        if (it == stations.begin())
            return points.front();
        if (it == stations.end())
            return points.back();
        const size_t i = size_t(it - stations.begin()) - 1;
        const double span = stations[i + 1] - stations[i];
        const double t = span > 0.0 ? (station - stations[i]) / span : 0.0;
        return points[i] + (points[i + 1] - points[i]) * t;
    }
};

// One plan crossing of two lines. `a` is the changed road whose neighbourhood was searched and `b`
// the one found there; the stations are plan distances along each. `main` stays an invalid id when
// neither road has heights.
struct RtpCrossing {
    ClassFeatureID a, b;
    double stationA = 0.0, stationB = 0.0;
    Vec3d point;
    // The road that goes through the junction at its own height: a design
    // road's profile over a plain road's stored heights.
    ClassFeatureID main;
};

// What the record of a stored junction tells, without its full model. update() sets `matched` when
// a crossing claims it, and whatever is still unmatched at the end is deleted. `regionRows` may
// hold -1 for a region whose record names no row.
struct RtpJunction {
    ClassFeatureID id;
    Vec3d centre;
    std::set<ClassFeatureID> roads;
    std::vector<int64_t> regionRows;
    double radius = RoadTopology::CurbRadius;
    int kind = 0; // 0 intersection, 1 roundabout
    bool matched = false;
    bool unchanged = false; // its crossing gives what it holds: left as it is
};

// As the road is drawn: a component road by its components' section (its
// wider side, as an arm is centred on the road's line), else its row.
double rtpWidth(const Database* db, const ClassFeatureID& id)
{
    // A road reaching 4 to the left and 6 to the right counts as 12 wide. Where no width is known,
    // the default of the feature's class type stands in, so an arm does not collapse to nothing.
    double left = 0.0, right = 0.0;
    RoadSideGradings::SideWidthsOf(*db, id, left, right);
    const double width = 2.0 * std::max(left, right);
    return width > 0.0 ? width : TileMeshGenerator::DefaultLineWidth(db->GetClassType(id.classID));
}

// The current row of `table` as a road; false without a line.
bool rtpReadRoad(const Database* db, const DatabaseTable& table, ClassID cls, RtpRoad& road)
{
    // Only the first contour of the geometry is read; further parts of a multi-part line take no
    // part in the crossings.
    GeometryBuffer g;
    if (!table.getGeometryBuffer(g) || g.cntr_count() < 1 || g.cntr_size(0) < 2)
        return false;
    road.id = ClassFeatureID(cls, table.getID());
    road.is3D = g.Is3D();
    // A row counts as a design road when it names a parent guid; a table without the column, a
    // null and an empty text all mean a plain road.
    road.designed = table.getTableDef()->IndexOf(CityObject::_ParentGuid()) >= 0
                    && !table.isNull(CityObject::_ParentGuid())
                    && !table.get(CityObject::_ParentGuid()).AsString().empty();
    road.db = db;
    // Drops whatever an earlier row left in `road`, the lazily read profile and width included;
    // otherwise heights and widths of another road would answer for this one.
    road.design.reset();
    road.designRead = false;
    road.drawnWidth = NAN;
    road.points.clear();
    road.stations.clear();
    road.extent = BBox2d();
    const size_t start = g.cntr_start(0), n = g.cntr_size(0);
    for (size_t i = 0; i < n; ++i) {
        // A vertex at the same plan position as the last kept one is skipped, whatever its height,
        // so no segment has zero length and the first height of a vertical step is the one kept.
        const Vec3d p = g.GetPoint(start + i);
        if (!road.points.empty() && std::hypot(p.x - road.points.back().x, p.y - road.points.back().y) <= 0.0)
            continue;
        road.stations.push_back(road.points.empty() ? 0.0
                                                    : road.stations.back()
                                                          + std::hypot(p.x - road.points.back().x,
                                                                       p.y - road.points.back().y));
        road.points.push_back(p);
        road.extent.extend(Vec2d(p.x, p.y));
    }
    // A line whose vertices all fall on one plan point has no direction and is no road here.
    return road.points.size() >= 2;
}

// Gives nothing when the row is gone or holds no usable line; update() relies on this to pass over
// deleted roads.
std::optional<RtpRoad> rtpLoadRoad(const Database* db, const ClassFeatureID& id)
{
    DatabaseTable table(db, id.classID);
    RtpRoad road;
    if (!table.getTableDef() || !table.queryID(id.featureID) || !rtpReadRoad(db, table, id.classID, road))
        return std::nullopt;
    return road;
}

// Where the plan segments of two roads cross.
void rtpCrossings(const RtpRoad& a, const RtpRoad& b, std::vector<RtpCrossing>& out)
{
    // Tests each segment of one road against each of the other, so two roads that meet several
    // times give one crossing for each place.
    for (size_t i = 0; i + 1 < a.points.size(); ++i) {
        const Vec3d &p = a.points[i], &q = a.points[i + 1];
        for (size_t j = 0; j + 1 < b.points.size(); ++j) {
            const Vec3d &r = b.points[j], &s = b.points[j + 1];
            // Segments whose plan boxes lie apart cannot cross, which spares the arithmetic for
            // most distant pairs. Boxes that just touch go on, as roads may meet exactly at a
            // vertex.
            if (std::max(p.x, q.x) < std::min(r.x, s.x) || std::max(r.x, s.x) < std::min(p.x, q.x)
                || std::max(p.y, q.y) < std::min(r.y, s.y) || std::max(r.y, s.y) < std::min(p.y, q.y))
                continue;
            const double dx = q.x - p.x, dy = q.y - p.y, ex = s.x - r.x, ey = s.y - r.y;
            const double den = dx * ey - dy * ex;
            if (std::abs(den) < 1e-12)
                continue; // parallel: no single crossing
            // `t` and `u` are the fractions along the two segments. For (0,0)-(10,0) and
            // (4,-3)-(4,3), `den` is 10 * 6 = 60, t = 24 / 60 = 0.4 and u = 30 / 60 = 0.5, so they
            // cross at (4,0).
            const double t = ((r.x - p.x) * ey - (r.y - p.y) * ex) / den;
            const double u = ((r.x - p.x) * dy - (r.y - p.y) * dx) / den;
            // A crossing on a shared vertex is found once, on the segment it
            // starts (the last segment keeps its end).
            const bool onA = t >= 0.0 && (t < 1.0 || (i + 2 == a.points.size() && t <= 1.0));
            const bool onB = u >= 0.0 && (u < 1.0 || (j + 2 == b.points.size() && u <= 1.0));
            if (!onA || !onB)
                continue;
            RtpCrossing c;
            c.a = a.id;
            c.b = b.id;
            // The fraction carried over to the road's own station: on a segment from 100 to 110, t
            // = 0.4 gives 104.
            c.stationA = a.stations[i] + t * (a.stations[i + 1] - a.stations[i]);
            c.stationB = b.stations[j] + u * (b.stations[j + 1] - b.stations[j]);
            const Vec3d atA(p.x + t * dx, p.y + t * dy, p.z + t * (q.z - p.z));
            const Vec3d atB(r.x + u * ex, r.y + u * ey, r.z + u * (s.z - r.z));
            // The interpolated heights are what heightAt() returns where there is no profile to
            // ask. The clearance test needs heights on both roads; a road without them lies on the
            // ground and meets whatever it crosses in plan.
            const double za = a.heightAt(atA), zb = b.heightAt(atB);
            // Grade-separated: one passes over the other.
            if (a.is3D && b.is3D && std::abs(za - zb) > RoadTopology::Clearance)
                continue;
            // With heights on both, `b` leads only if it is a design road and `a` is not; two
            // design roads or two plain ones leave it to `a`, the changed road. If just one has
            // heights, that one leads, and if neither has, the point lies at 0.
            const bool mainA = a.is3D && (a.designed || !b.designed || !b.is3D);
            c.main = mainA ? a.id : b.is3D ? b.id : ClassFeatureID();
            const double z = mainA ? za : b.is3D ? zb : 0.0;
            c.point = Vec3d(p.x + t * dx, p.y + t * dy, z);
            out.push_back(c);
        }
    }
}

// The arms of a crossing: each road onwards and back, where it goes on far enough.
std::vector<IntersectionModel::ArmSpec> rtpArms(const RtpCrossing& c, const RtpRoad& a, const RtpRoad& b)
{
    // A road that passes through gives two arms and one that ends at the crossing gives one. A
    // plain cross thus has four, a T three, and two roads joined end to end two, which update()
    // takes as no junction.
    std::vector<IntersectionModel::ArmSpec> arms;
    for (const auto& [road, station] : {std::pair<const RtpRoad*, double>{&a, c.stationA}, {&b, c.stationB}}) {
        for (const int direction : {1, -1}) {
            const double room = direction > 0 ? road->length() - station : station;
            if (room < RoadTopology::MinimumArm)
                continue;
            // A road that ends sooner than ArmLength gives a shorter arm. The arm is the straight
            // line from the crossing to that point, so on a bend its `length` comes out less than
            // `along`.
            const double along = std::min(RoadTopology::ArmLength, room);
            const Vec3d end = road->pointAt(station + direction * along);
            IntersectionModel::ArmSpec arm;
            arm.direction = Vec3d(end.x - c.point.x, end.y - c.point.y, 0.0);
            arm.length = std::hypot(arm.direction.x, arm.direction.y);
            // Taken at the crossing's station, so a lane zone that widens the road there widens
            // both of its arms.
            arm.halfWidth = road->widthAt(station) / 2.0;
            arm.road = road->id;
            arm.roadStation = station;
            arm.roadDirection = direction;
            // The road's own heights along the arm, so the junction meets it
            // where it is drawn; a road on the ground has none.
            if (road->is3D) {
                // The samples run evenly from the crossing (k = 0) to the end of the arm (k = n -
                // 1): with 5 samples over 20 m they lie at 0, 5, 10, 15 and 20 m. They follow the
                // road's line, not the straight arm.
                const int n = JunctionSurface::SampleCount(along);
                for (int k = 0; k < n; ++k)
                    arm.heights.push_back(road->heightAt(road->pointAt(station + direction * along * k / (n - 1))));
                // Sets the main road's first sample to exactly the height of the junction's point,
                // so its two arms start from the same value.
                if (road->id == c.main)
                    arm.heights.front() = c.point.z;
            }
            arm.main = road->id == c.main;
            // A railway's ballast top is level across.
            arm.crossSlope = road->designed && road->is3D && road->db->GetClassType(road->id.classID) == ClassType_Road
                                 ? TileMeshGenerator::RoadCrossSlope
                                 : 0.0;
            if (arm.length > 0.0)
                arms.push_back(arm);
        }
    }
    return arms;
}

// An absent column, a null or text that is no JSON object gives an empty record, which
// junctionsOf() then skips because it has no kind.
QJsonObject rtpRecord(const DatabaseTable& table)
{
    static const std::wstring column = IntersectionModel::_JunctionData();
    if (table.getTableDef()->IndexOf(column) < 0 || table.isNull(column))
        return QJsonObject();
    return QJsonDocument::fromJson(QString::fromStdWString(table.get(column).AsString()).toUtf8()).object();
}

// Held inside a function, so it is built on first use. It returns a reference because
// SetRefusalPresenter() assigns through it.
RoadTopology::RefusalPresenter& rtpRefusalPresenter()
{
    static RoadTopology::RefusalPresenter presenter;
    return presenter;
}

// Ids are stored as a pair, class id then feature id: [12, 345]. Anything that is not an array of
// two gives a default id, which callers test with isValid().
ClassFeatureID rtpId(const QJsonValue& value)
{
    const QJsonArray a = value.toArray();
    return a.size() == 2 ? ClassFeatureID(ClassID(a.at(0).toInt(-1)), int64_t(a.at(1).toDouble(-1))) : ClassFeatureID();
}

} // namespace

// Static helpers without state of their own; they work on the database and the sets passed in.
struct RoadTopology::Impl {
    // Junctions (intersections only) with an arm on one of `roads`. All
    // junction rows are read: a caller may not know where a road lay before.
    static std::vector<RtpJunction> junctionsOf(Database* db, const std::set<ClassFeatureID>& roads)
    {
        std::vector<RtpJunction> found;
        for (const ClassID cls : db->GetClassIDs(ClassType_Intersection)) {
            DatabaseTable table(db, cls);
            if (!table.getTableDef())
                continue;
            if (!table.querySequential())
                continue;
            while (table.readNext()) {
                const QJsonObject record = rtpRecord(table);
                // A missing kind must read as -1, since 0 already stands for an intersection.
                const int kind = record.value(QStringLiteral("kind")).toInt(-1);
                if (kind != 0 && kind != 1)
                    continue;
                RtpJunction j;
                j.id = ClassFeatureID(cls, table.getID());
                j.kind = kind;
                // The two kinds keep their centre under different names. Coordinates missing from
                // the record read as 0.
                const QJsonArray centre =
                    record.value(kind == 1 ? QStringLiteral("reference") : QStringLiteral("centre")).toArray();
                j.centre = Vec3d(centre.at(0).toDouble(), centre.at(1).toDouble(), centre.at(2).toDouble());
                for (const QJsonValue& arm : record.value(QStringLiteral("arms")).toArray())
                    if (const ClassFeatureID road = rtpId(arm.toObject().value(QStringLiteral("road"))); road.isValid())
                        j.roads.insert(road);
                const QJsonArray regions = record.value(QStringLiteral("regions")).toArray();
                for (const QJsonValue& region : regions)
                    j.regionRows.push_back(int64_t(region.toObject().value(QStringLiteral("row")).toDouble(-1)));
                // The first region's radius stands for the whole junction, so a curb radius stored
                // there survives when the junction is stored again. Without regions the default
                // remains.
                if (!regions.isEmpty())
                    j.radius = regions.at(0).toObject().value(QStringLiteral("radius")).toDouble(CurbRadius);
                // One shared road is enough, and the junction's other roads come along in `roads`;
                // they need drawing again if it is deleted.
                const bool ours = std::any_of(j.roads.begin(), j.roads.end(),
                                              [&roads](const ClassFeatureID& r) { return roads.count(r) > 0; });
                if (ours)
                    found.push_back(std::move(j));
            }
            table.endQuery();
        }
        return found;
    }

    static bool storeRoundabout(Database* db, const ClassFeatureID& id, const Vec3d& centre,
                                const std::vector<IntersectionModel::ArmSpec>& arms, QString* error)
    {
        std::vector<RoundaboutModel::ArmSpec> specs;
        for (const IntersectionModel::ArmSpec& arm : arms)
            specs.push_back(RoundaboutModel::ArmOf(arm));
        return RoundaboutModel::StoreInto(db, id, centre, specs, error);
    }

    // Only rows that were really removed are reported, so `touched` names no region that was
    // already gone. The rows are looked for in the first region class.
    static void removeRegions(Database* db, const RtpJunction& j, std::set<ClassFeatureID>& touched)
    {
        const std::vector<ClassID> classes = db->GetClassIDs(ClassType_IntersectionRegion);
        if (classes.empty())
            return;
        DatabaseTable regions(db, classes.front());
        for (const int64_t row : j.regionRows)
            if (row >= 0 && regions.removeID(row))
                touched.insert(ClassFeatureID(classes.front(), row));
    }
};

// The extent is not used: update() searches around the extents of the changed roads themselves.
RoadTopology::RoadTopology(Database* db, const BBox2d& /*extent*/) : m_db(db) {}

RoadTopology::~RoadTopology() = default;

// Only collects ids; nothing is written until update(). A road or railway is taken as it is, while
// a changed constrained definition stands for the road rows made from it, found by its guid.
void RoadTopology::addFeature(const ClassFeatureID& id)
{
    if (!m_db || !id.isValid())
        return;
    const ClassType type = m_db->GetClassType(id.classID);
    if (rtpLinear(type)) {
        m_roads.insert(id);
        return;
    }
    if (type != ClassType_ConstrainedDefinition)
        return;
    DatabaseTable definition(m_db, id.classID);
    if (!definition.getTableDef() || !definition.queryID(id.featureID))
        return;
    const std::wstring guid = definition.get(DatabaseTable::_Guid()).AsString();
    definition.endQuery();
    if (guid.empty())
        return;
    for (const ClassID cls : rtpLinearClasses(m_db)) {
        DatabaseTable roads(m_db, cls);
        // A class without a parent column cannot hold rows of a definition.
        if (!roads.getTableDef() || roads.getTableDef()->IndexOf(CityObject::_ParentGuid()) < 0)
            continue;
        if (!roads.querySequential(
                fdo::Expression::CreateValueFilter(CityObject::_ParentGuid(), fdo::Expression::Op_Equal, guid)))
            continue;
        while (roads.readNext())
            m_roads.insert(ClassFeatureID(cls, roads.getID()));
        roads.endQuery();
    }
}

// Writes to the database as it goes and starts each run with an empty list of refusals. Without a
// database or any collected road it does nothing. The collected roads are not emptied here.
std::set<ClassFeatureID> RoadTopology::update()
{
    std::set<ClassFeatureID> touched;
    m_refused.clear();
    if (!m_db || m_roads.empty())
        return touched;
    // Roads deleted by the change stay in the result too, although nothing can be loaded for them.
    touched.insert(m_roads.begin(), m_roads.end());

    // The crossings of every changed road that still exists.
    std::map<ClassFeatureID, RtpRoad> loaded;
    std::vector<RtpCrossing> crossings;
    std::set<std::pair<ClassFeatureID, ClassFeatureID>> pairs;
    for (const ClassFeatureID& id : m_roads) {
        std::optional<RtpRoad> road = rtpLoadRoad(m_db, id);
        // A deleted road gives no crossings, so a junction that rested on them finds no match and
        // goes below.
        if (!road)
            continue;
        // The reference stays good while neighbours are added, as inserting into a map does not
        // move its elements. A road already loaded as somebody's neighbour is kept as it is.
        const RtpRoad& mine = loaded.emplace(id, std::move(*road)).first->second;
        for (const ClassID cls : rtpLinearClasses(m_db)) {
            DatabaseTable table(m_db, cls);
            if (!table.getTableDef()
                || !table.querySequential(fdo::Expression::CreateExtentFilter(DatabaseTable::_Geometry(), mine.extent)))
                continue;
            while (table.readNext()) {
                const ClassFeatureID other(cls, table.getID());
                // The pair is put in a fixed order so that two changed roads are crossed once:
                // with roads 3 and 7 both changed, (3, 7) goes in during the search around 3, and
                // the search around 7 finds it there and passes on.
                const auto key = std::minmax(id, other);
                if (other == id || !pairs.insert(key).second)
                    continue;
                RtpRoad theirs;
                if (!rtpReadRoad(m_db, table, cls, theirs))
                    continue;
                rtpCrossings(mine, theirs, crossings);
                // Moved in only after rtpCrossings() has used it. The loop over the crossings
                // counts on finding both roads here.
                loaded.emplace(other, std::move(theirs));
            }
            table.endQuery();
        }
    }

    // Read before anything is stored, so the junctions created below are not in this list and
    // cannot be deleted as unmatched.
    std::vector<RtpJunction> existing = Impl::junctionsOf(m_db, m_roads);
    const int64_t context = ModelCore::CacheManager::GenerateContext(m_db);
    ModelCore::CacheManager* cache = ModelCore::CacheManager::Instance();
    // The roads of the crossings whose junction is made or stored again.
    std::set<ClassFeatureID> rebuiltRoads;
    for (const RtpCrossing& c : crossings) {
        const RtpRoad& a = loaded.at(c.a);
        const RtpRoad& b = loaded.at(c.b);
        // A crossing dropped for having fewer than three arms claims no junction, so one that
        // stood there is deleted below; that happens when a road is shortened to end on another's
        // end.
        const std::vector<IntersectionModel::ArmSpec> arms = rtpArms(c, a, b);
        if (arms.size() < 3)
            continue; // roads that only touch end to end
        // The junction this crossing had before the change, if any.
        RtpJunction* kept = nullptr;
        // The nearest junction that holds both roads and is still free wins, within ArmLength of
        // the crossing. With candidates 8 m and 3 m away, both in reach, the second replaces the
        // first. Two roads that cross twice thus keep their junctions apart, as each is claimed
        // once.
        double nearest = ArmLength;
        for (RtpJunction& j : existing) {
            const double d = std::hypot(j.centre.x - c.point.x, j.centre.y - c.point.y);
            if (!j.matched && j.roads.count(c.a) && j.roads.count(c.b) && d <= nearest) {
                kept = &j;
                nearest = d;
            }
        }
        QString error;
        // An edit far along a road leaves the junctions elsewhere on it as
        // they were: neither they, their regions nor their roads change.
        if (kept && kept->kind == 0 && IntersectionModel::StoredAs(m_db, kept->id, c.point, arms, kept->radius)) {
            // Being matched spares it from deletion, and being unchanged keeps it from pulling its
            // roads into the final list. Roundabouts do not take this way out; they are stored
            // again.
            kept->matched = true;
            kept->unchanged = true;
            continue;
        }
        // Marked before the junction is stored or made, so the roads of a refused crossing are
        // reported as well; they may have to be drawn whole again.
        rebuiltRoads.insert(c.a);
        rebuiltRoads.insert(c.b);
        if (kept) {
            kept->matched = true;
            Impl::removeRegions(m_db, *kept, touched);
            // A roundabout stays one where its roundel still fits the arms.
            if (kept->kind == 1 && Impl::storeRoundabout(m_db, kept->id, c.point, arms, &error)) {
                // The row has changed under the same id, so a model cached from before must not be
                // handed out again.
                cache->removeFeatureFromCache(context, kept->id);
                touched.insert(kept->id);
                continue;
            }
            if (kept->kind == 1)
                KVON_LOG(Log::Info, L"The roundabout " << kept->id.featureID << L" becomes an intersection: "
                                                       << error.toStdWString());
            // Keeps the id and the curb radius the junction had. A roundabout that no longer fits
            // arrives here too and becomes an intersection in the same row.
            if (!IntersectionModel::StoreInto(m_db, kept->id, c.point, arms, kept->radius, &error)) {
                KVON_LOG(Log::Info, L"The intersection " << kept->id.featureID << L" of roads " << c.a.featureID
                                                          << L" and " << c.b.featureID
                                                          << L" cannot be stored again: " << error.toStdWString());
                m_refused.push_back({c.point, c.a, c.b, error.toStdString()});
                // A later crossing of the same two roads may still claim it; otherwise the loop
                // over the unmatched junctions removes it.
                kept->matched = false; // deleted below
                continue;
            }
            cache->removeFeatureFromCache(context, kept->id);
            touched.insert(kept->id);
            continue;
        }
        const std::shared_ptr<IntersectionModel> made =
            IntersectionModel::Create(m_db, context, c.point, arms, CurbRadius, &error);
        if (!made) {
            // The roads stay whole through the crossing; the presenter tells the user why.
            KVON_LOG(Log::Info, L"No intersection is made where roads " << c.a.featureID << L" and " << c.b.featureID
                                                                       << L" cross: " << error.toStdWString());
            m_refused.push_back({c.point, c.a, c.b, error.toStdString()});
            continue;
        }
        touched.insert(made->id());
    }

    // Crossings that went take their junctions with them.
    for (const RtpJunction& j : existing) {
        if (j.matched)
            continue;
        Impl::removeRegions(m_db, j, touched);
        DatabaseTable(m_db, j.id.classID).removeID(j.id.featureID);
        cache->removeFeatureFromCache(context, j.id);
        touched.insert(j.id);
        // The roads it used to cut must be drawn whole again, also those that were not changed
        // themselves.
        touched.insert(j.roads.begin(), j.roads.end());
    }
    // Takes in neighbours that merely lay within a changed road's extent; the last loop sorts
    // those out again.
    for (const auto& [id, road] : loaded)
        touched.insert(id);
    // Called once per update with the whole list, not once for each crossing. An empty presenter
    // is passed over, leaving just the log.
    if (!m_refused.empty())
        if (const RefusalPresenter presenter = rtpRefusalPresenter())
            presenter(m_refused);
    // Only the roads some junction made, stored again or deleted cuts or
    // cut need drawing again.
    for (auto it = touched.begin(); it != touched.end();) {
        // A road leaves the list only if it was not changed itself, took part in no rebuilt or
        // refused crossing and has no arm on an earlier junction that was altered or deleted.
        // Junctions and regions stay in regardless.
        const bool road = rtpLinear(m_db->GetClassType(it->classID));
        if (road && !m_roads.count(*it) && !rebuiltRoads.count(*it)
            && std::none_of(existing.begin(), existing.end(),
                            [&it](const RtpJunction& j) { return !j.unchanged && j.roads.count(*it) > 0; }))
            it = touched.erase(it);
        else
            ++it;
    }
    return touched;
}

// Replaces the one before; an empty function turns the presentation off.
void RoadTopology::SetRefusalPresenter(RefusalPresenter presenter)
{
    rtpRefusalPresenter() = std::move(presenter);
}

void RoadTopology::Register()
{
    // Each call of the factory makes a fresh updater, so the roads collected for one change do not
    // mix with those of another.
    ITopologyUpdater::SetFactory([](Database* db, const BBox2d& extent) -> std::shared_ptr<ITopologyUpdater> {
        return std::make_shared<RoadTopology>(db, extent);
    });
}

void RoadTopology::Unregister()
{
    // An empty factory takes the place of the one set by Register().
    ITopologyUpdater::SetFactory({});
}

} // namespace kvon
