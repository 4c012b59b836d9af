#include "RoundaboutModel.h"

#include "IntersectionModel.h"

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/JunctionCutBacks.h>
#include <Oriv_Data/JunctionSurface.h>
#include <Oriv_Data/RoundaboutLayout.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace kvon {

namespace {

constexpr double kRbmPi = 3.14159265358979323846;
// The circulatory carriageway between the apron and the inscribed circle.
constexpr double kRbmRingWidth = 2.0;
constexpr int kRbmCircleSegments = 48;
// The smallest central island an inscribed circle may shrink to.
constexpr double kRbmMinIsland = 0.1;
constexpr int kRbmMaxLanes = 3;

Vec3d rbmCompass(double degrees)
{
    const double a = degrees * kRbmPi / 180.0;
    return Vec3d(std::sin(a), std::cos(a), 0.0);
}

QJsonArray rbmVec(const Vec3d& v)
{
    return QJsonArray{v.x, v.y, v.z};
}

Vec3d rbmVec(const QJsonValue& value)
{
    const QJsonArray a = value.toArray();
    return Vec3d(a.at(0).toDouble(), a.at(1).toDouble(), a.at(2).toDouble());
}

std::shared_ptr<GeometryBuffer> rbmLine(const std::vector<Vec3d>& points, bool polygon)
{
    if (points.size() < (polygon ? 3u : 2u))
        return nullptr;
    auto buffer = std::make_shared<GeometryBuffer>();
    buffer->SetGeometryType(polygon ? GeometryBuffer::GT_Polygon : GeometryBuffer::GT_LineString);
    buffer->MoveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i)
        buffer->LineTo(points[i]);
    if (polygon)
        buffer->Close();
    return buffer;
}

// A straight arm road: stations grow towards the roundabout when it lies at
// the road's end, away from it otherwise.
class RbmArmRoad final : public ModelCore::IRoundaboutModel::ArmRoad,
                         public ModelCore::IRoundaboutModel::ArmAlignment,
                         public ModelCore::IRoundaboutModel::ArmProfile,
                         public std::enable_shared_from_this<RbmArmRoad> {
public:
    RbmArmRoad(const Vec3d& origin, const Vec3d& direction, double length, bool atEnd,
               std::function<Vec3d(const Vec3d&)> toLocal, std::function<Vec3d(const Vec3d&)> toModel)
        : m_origin(origin), m_direction(direction), m_length(length), m_atEnd(atEnd), m_toLocal(std::move(toLocal)),
          m_toModel(std::move(toModel))
    {
    }
    std::shared_ptr<const ArmAlignment> horizontalAlignment() const override { return shared_from_this(); }
    std::shared_ptr<const ArmProfile> verticalProfile() const override { return shared_from_this(); }

    bool stationAt(double x, double y, double& station) const override { return stationAt(x, y, false, station); }
    bool stationAt(double x, double y, bool extend, double& station) const override
    {
        const Vec3d p = m_toModel(Vec3d(x, y, 0.0));
        const double t = (p.x - m_origin.x) * m_direction.x + (p.y - m_origin.y) * m_direction.y;
        const double s = m_atEnd ? m_length - t : t;
        if (!extend && (s < 0.0 || s > m_length))
            return false;
        station = s;
        return true;
    }
    bool stationAlong(double x, double y, double& station) const override { return stationAt(x, y, false, station); }
    bool stationAlong(double x, double y, bool extend, double& station) const override
    {
        return stationAt(x, y, extend, station);
    }
    bool pointAtStation(double station, double& x, double& y) const override
    {
        if (station < 0.0 || station > m_length)
            return false;
        const Vec3d local = m_toLocal(model(station));
        x = local.x;
        y = local.y;
        return true;
    }
    bool closestPoint(double x, double y, bool extend, Vec3d& point) const override
    {
        double s = 0.0;
        if (!stationAt(x, y, extend, s))
            return false;
        point = m_toLocal(model(s));
        return true;
    }
    double endStation() const override { return m_length; }
    Vec3d direction() const override { return m_atEnd ? Vec3d(-m_direction.x, -m_direction.y, 0.0) : m_direction; }
    bool elevationAt(double station, double& elevation, double& grade) const override
    {
        if (station < 0.0 || station > m_length)
            return false;
        elevation = m_origin.z;
        grade = 0.0;
        return true;
    }

private:
    Vec3d model(double station) const
    {
        const double t = m_atEnd ? m_length - station : station;
        return Vec3d(m_origin.x + t * m_direction.x, m_origin.y + t * m_direction.y, m_origin.z);
    }

    Vec3d m_origin;
    Vec3d m_direction;
    double m_length;
    bool m_atEnd;
    std::function<Vec3d(const Vec3d&)> m_toLocal;
    std::function<Vec3d(const Vec3d&)> m_toModel;
};

} // namespace

struct RoundaboutModel::Record {
    struct Arm {
        Vec3d direction;
        double halfWidth = 3.6;
        double length = 60.0;
        double blend = 30.0;
        bool atEnd = true;
        ClassFeatureID road;
        double roadStation = std::numeric_limits<double>::quiet_NaN();
        int roadDirection = 1;
        std::vector<double> heights;
        bool main = false;
        double crossSlope = 0.0;
        bool cutsRoad() const { return road.isValid() && std::isfinite(roadStation); }
    };

    Vec3d reference;
    Vec3d offset; // x, y of the centre from the reference point
    double centreZ = 0.0;
    double icd = 15.0;
    double apron = 10.0;
    double island = 8.0;
    int lanes = 1; // circulating lanes, sharing the roadway between the apron and the circle
    double slope = 0.0;
    double bearing = 0.0;
    double minBlend = 20.0;
    double maxBlend = 60.0;
    std::vector<Arm> arms;
    std::map<std::string, std::wstring> attributes;

    // The arms of `specs` (`directions` their plan directions, of unit
    // length), in the order of their bearings.
    void setArms(const std::vector<ArmSpec>& specs, const std::vector<Vec3d>& directions)
    {
        arms.clear();
        for (std::size_t i = 0; i < specs.size(); ++i) {
            Arm a;
            a.direction = directions[i];
            a.halfWidth = specs[i].halfWidth;
            a.length = specs[i].length;
            a.atEnd = specs[i].atArmEnd;
            a.road = specs[i].road;
            a.roadStation = specs[i].roadStation;
            a.roadDirection = specs[i].roadDirection < 0 ? -1 : 1;
            a.heights = specs[i].heights;
            a.main = specs[i].main;
            a.crossSlope = specs[i].crossSlope;
            a.blend = specs[i].blendDistance;
            arms.push_back(a);
        }
        std::sort(arms.begin(), arms.end(), [](const Arm& a, const Arm& b) {
            return std::atan2(a.direction.y, a.direction.x) < std::atan2(b.direction.y, b.direction.x);
        });
    }

    bool operator==(const Record& o) const
    {
        if (arms.size() != o.arms.size())
            return false;
        for (std::size_t i = 0; i < arms.size(); ++i)
            if (arms[i].blend != o.arms[i].blend || arms[i].length != o.arms[i].length)
                return false;
        return reference.x == o.reference.x && reference.y == o.reference.y && offset.x == o.offset.x
               && offset.y == o.offset.y && centreZ == o.centreZ && icd == o.icd && apron == o.apron
               && island == o.island && lanes == o.lanes && slope == o.slope && bearing == o.bearing
               && attributes == o.attributes;
    }

    Vec3d centre() const { return Vec3d(reference.x + offset.x, reference.y + offset.y, centreZ); }
    // The roads' surface through the roundabout (none where no arm keeps
    // their heights), which the roundel's plane lifts and tilts.
    std::optional<JunctionSurface> surface() const
    {
        std::vector<JunctionSurface::Arm> out;
        bool through = false;
        for (const Arm& a : arms) {
            JunctionSurface::Arm s;
            s.direction = a.direction;
            s.halfWidth = a.halfWidth;
            s.length = a.length;
            s.mouth = a.blend;
            s.crossSlope = a.crossSlope;
            s.main = a.main;
            s.heights = a.heights.size() >= 2 ? a.heights : std::vector<double>();
            through = through || (s.main && !s.heights.empty());
            out.push_back(std::move(s));
        }
        if (!through)
            return std::nullopt;
        JunctionSurface s(reference, std::move(out));
        s.setTilt(centreZ - reference.z, centre(), slope, rbmCompass(bearing + 90.0));
        // As the record is read back (JunctionSurface::FromRecord).
        if (const auto radius = attributes.find(JunctionSurface::VerticalTransitionRadiusKey());
            radius != attributes.end()) {
            bool ok = false;
            const double r = QString::fromStdWString(radius->second).toDouble(&ok);
            if (ok && std::isfinite(r))
                s.setVerticalTransitionRadius(r);
        }
        return s;
    }
    // The plane rises at `slope` to the right of the bearing's level axis.
    double heightAt(double x, double y) const
    {
        if (const std::optional<JunctionSurface> s = surface())
            return s->heightAt(x, y);
        const Vec3d c = centre();
        const Vec3d up = rbmCompass(bearing + 90.0);
        return centreZ + slope * ((x - c.x) * up.x + (y - c.y) * up.y);
    }
    Vec3d onPlane(double x, double y) const { return Vec3d(x, y, heightAt(x, y)); }
    Vec3d onCircle(double radius, double compass) const
    {
        const Vec3d c = centre();
        const Vec3d d = rbmCompass(compass);
        return onPlane(c.x + radius * d.x, c.y + radius * d.y);
    }
    std::vector<Vec3d> circle(double radius) const
    {
        std::vector<Vec3d> points;
        for (int k = 0; k < kRbmCircleSegments; ++k)
            points.push_back(onCircle(radius, 360.0 * k / kRbmCircleSegments));
        return points;
    }
    // A point of an arm at a distance from the reference point and an offset (positive right).
    Vec3d armPoint(int arm, double t, double o) const
    {
        const Vec3d& u = arms[arm].direction;
        const double x = reference.x + t * u.x + o * u.y, y = reference.y + t * u.y - o * u.x;
        if (const std::optional<JunctionSurface> s = surface())
            return Vec3d(x, y, s->heightAt(x, y));
        return Vec3d(x, y, reference.z);
    }
    // Where the arm's line at an offset meets the inscribed circle; false when it misses.
    bool entry(int arm, double o, double& t) const
    {
        return RoundaboutLayout::Entry(reference, arms[arm].direction, o, centre(), icd, t);
    }
    RoundaboutLayout layout() const
    {
        RoundaboutLayout l;
        l.reference = Vec3d(reference.x, reference.y, 0.0);
        l.centre = Vec3d(reference.x + offset.x, reference.y + offset.y, 0.0);
        l.icdRadius = icd;
        l.apronRadius = apron;
        l.islandRadius = island;
        for (const Arm& a : arms)
            l.arms.push_back({a.direction, a.halfWidth, a.blend});
        return l;
    }
    double laneWidth() const { return (icd - apron) / std::max(lanes, 1); }
    // The largest circle every arm still reaches its blend point outside
    // of, with its blend point moved out as far as its road allows.
    double largestIcd() const
    {
        double m = 1e300;
        for (const Arm& a : arms)
            m = std::min(m, std::min(a.length - 1.0, maxBlend) - 1.0);
        return m - std::hypot(offset.x, offset.y);
    }
    double compassOf(const Vec3d& p) const
    {
        const Vec3d c = centre();
        double a = std::atan2(p.x - c.x, p.y - c.y) * 180.0 / kRbmPi;
        return a < 0.0 ? a + 360.0 : a;
    }
    // The arm's stretch of the circle from its right edge to its left edge.
    std::vector<Vec3d> arc(int arm, int n) const
    {
        double tr = 0.0, tl = 0.0;
        entry(arm, arms[arm].halfWidth, tr);
        entry(arm, -arms[arm].halfWidth, tl);
        const double a0 = compassOf(armPoint(arm, tr, arms[arm].halfWidth));
        double sweep = compassOf(armPoint(arm, tl, -arms[arm].halfWidth)) - a0;
        while (sweep > 180.0)
            sweep -= 360.0;
        while (sweep < -180.0)
            sweep += 360.0;
        std::vector<Vec3d> points;
        for (int k = 0; k <= n; ++k)
            points.push_back(onCircle(icd, a0 + sweep * k / n));
        return points;
    }
    bool fits(int arm) const
    {
        const Arm& a = arms[arm];
        double tr = 0.0, tl = 0.0, tc = 0.0;
        return entry(arm, a.halfWidth, tr) && entry(arm, -a.halfWidth, tl) && entry(arm, 0.0, tc)
               && a.blend > std::max(tr, tl) + 0.5 && a.blend <= a.length - 1.0;
    }
    bool solvable() const
    {
        if (arms.size() < 3 || !(island > 0.0 && island < apron && apron + kRbmRingWidth <= icd + 1e-9))
            return false;
        for (int i = 0; i < int(arms.size()); ++i)
            if (!fits(i))
                return false;
        return true;
    }
    bool overlaps() const
    {
        // Neighbouring arms whose stretches of the circle cross.
        const int n = int(arms.size());
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            double tl = 0.0, tr = 0.0;
            if (!entry(i, -arms[i].halfWidth, tl) || !entry(j, arms[j].halfWidth, tr))
                continue;
            const double a = compassOf(armPoint(i, tl, -arms[i].halfWidth));
            const double b = compassOf(armPoint(j, tr, arms[j].halfWidth));
            const double ai = compassOf(armPoint(i, tl, 0.0));
            // Compass angles grow clockwise; arms are kept counter-clockwise.
            double gap = a - b;
            while (gap < 0.0)
                gap += 360.0;
            double span = ai - b;
            while (span < 0.0)
                span += 360.0;
            if (gap > span)
                return true;
        }
        return false;
    }
};

RoundaboutModel::RoundaboutModel(const Database* db, const ClassFeatureID& id, std::wstring guid,
                                 const BBox2d& extent, int64_t context)
    : IRoundaboutModel(id, ClassType_Intersection, std::move(guid), extent, context), m_db(db),
      m_state(std::make_unique<Record>()), m_stored(std::make_unique<Record>())
{
}

RoundaboutModel::~RoundaboutModel() = default;

namespace {

bool rbmRecordFrom(const Vec3d& centre, const std::vector<RoundaboutModel::ArmSpec>& specs,
                   const RoundaboutModel::RoundelSpec& roundel, std::vector<Vec3d>& directions, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    Q_UNUSED(centre);
    Q_UNUSED(roundel);
    if (specs.size() < 3)
        return fail(QStringLiteral("A roundabout needs at least three arms."));
    for (const RoundaboutModel::ArmSpec& spec : specs) {
        const double n = std::hypot(spec.direction.x, spec.direction.y);
        if (n <= 0.0 || spec.halfWidth <= 0.0 || spec.length <= 0.0)
            return fail(QStringLiteral("An arm has no direction, width or length."));
        directions.emplace_back(spec.direction.x / n, spec.direction.y / n, 0.0);
    }
    return true;
}

} // namespace

RoundaboutModel::ArmSpec RoundaboutModel::ArmOf(const IntersectionModel::ArmSpec& arm)
{
    ArmSpec spec;
    spec.direction = arm.direction;
    spec.halfWidth = arm.halfWidth;
    spec.length = arm.length;
    spec.road = arm.road;
    spec.roadStation = arm.roadStation;
    spec.roadDirection = arm.roadDirection;
    spec.heights = arm.heights;
    spec.main = arm.main;
    spec.crossSlope = arm.crossSlope;
    return spec;
}

std::shared_ptr<RoundaboutModel> RoundaboutModel::Create(Database* db, int64_t context, const Vec3d& centre,
                                                         const std::vector<ArmSpec>& arms, const RoundelSpec& roundel,
                                                         QString* error)
{
    if (!db) {
        if (error)
            *error = QStringLiteral("No model database.");
        return nullptr;
    }
    ClassID junctions = -1;
    const std::vector<ClassID> ids = db->GetClassIDs(ClassType_Intersection);
    QString why;
    junctions = !ids.empty() ? ids.front()
                             : db->AddClass(L"Intersection", ClassType_Intersection,
                                            {{IntersectionModel::_JunctionData(), fdo::DataType_String}}, &why);
    DatabaseTable table(db, junctions);
    if (junctions == -1 || !table.getTableDef()) {
        if (error)
            *error = why.isEmpty() ? QStringLiteral("The junction class cannot be added.") : why;
        return nullptr;
    }
    std::vector<Vec3d> directions;
    if (!rbmRecordFrom(centre, arms, roundel, directions, error))
        return nullptr;
    const std::wstring guid = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdWString();
    table.clearPending();
    table.setGuid(guid);
    const int64_t row = table.insert();
    if (row < 0) {
        if (error)
            *error = QStringLiteral("The roundabout cannot be written.");
        return nullptr;
    }
    auto model = std::make_shared<RoundaboutModel>(db, ClassFeatureID(junctions, row), guid, BBox2d(), context);
    Record& r = *model->m_state;
    r.reference = centre;
    r.centreZ = centre.z;
    r.icd = roundel.icdRadius;
    r.apron = roundel.apronRadius;
    r.island = roundel.islandRadius;
    r.minBlend = roundel.minBlendDistance;
    r.maxBlend = roundel.maxBlendDistance;
    r.setArms(arms, directions);
    for (int i = 0; i < int(r.arms.size()); ++i) {
        if (r.arms[i].blend < 0.0) {
            double tr = 0.0, tl = 0.0;
            const bool hit = r.entry(i, r.arms[i].halfWidth, tr) && r.entry(i, -r.arms[i].halfWidth, tl);
            r.arms[i].blend = hit ? std::max(r.minBlend + 1.0, std::max(tr, tl) + 1.0) : r.minBlend + 1.0;
        }
    }
    if (!r.solvable()) {
        table.removeID(row);
        if (error)
            *error = QStringLiteral("The roundel does not fit its arms.");
        return nullptr;
    }
    if (!model->store()) {
        if (error)
            *error = QStringLiteral("The roundabout cannot be written.");
        return nullptr;
    }
    return model;
}

bool RoundaboutModel::StoreInto(Database* db, const ClassFeatureID& junction, const Vec3d& centre,
                                const std::vector<ArmSpec>& arms, QString* error)
{
    std::vector<Vec3d> directions;
    RoundelSpec roundel;
    if (!db || !rbmRecordFrom(centre, arms, roundel, directions, error))
        return false;
    RoundaboutModel model(db, junction, std::wstring(), BBox2d(), 0);
    Record& r = *model.m_state;
    r.reference = centre;
    r.centreZ = centre.z;
    r.setArms(arms, directions);
    double shortest = 1e300;
    for (const Record::Arm& a : r.arms)
        shortest = std::min(shortest, a.length);
    // The largest standard roundel that leaves each arm room to blend in.
    r.icd = std::min(15.0, shortest / 2.0 - 2.0);
    r.apron = r.icd - kRbmRingWidth - 3.0;
    r.island = r.apron - 2.0;
    r.minBlend = r.icd + 2.0;
    r.maxBlend = std::max(r.minBlend + 2.0, shortest - 1.0);
    for (Record::Arm& a : r.arms)
        a.blend = std::min(r.minBlend + 5.0, a.length - 1.0);
    if (!r.solvable() || r.overlaps()) {
        if (error)
            *error = QStringLiteral("Unsolvable roundabout geometry.");
        return false;
    }
    return model.store();
}

std::shared_ptr<RoundaboutModel> RoundaboutModel::Load(const Database* db, const ClassFeatureID& id,
                                                       const std::wstring& guid, const BBox2d& extent,
                                                       int64_t context)
{
    auto model = std::make_shared<RoundaboutModel>(db, id, guid, extent, context);
    return model->load() ? model : nullptr;
}

bool RoundaboutModel::load()
{
    DatabaseTable table(m_db, id().classID);
    if (!table.getTableDef() || !table.queryID(id().featureID) || table.isNull(IntersectionModel::_JunctionData()))
        return false;
    const std::wstring text = table.get(IntersectionModel::_JunctionData()).AsString();
    const QJsonObject root = QJsonDocument::fromJson(QString::fromStdWString(text).toUtf8()).object();
    if (root.value(QStringLiteral("kind")).toInt(-1) != 1)
        return false;
    Record r;
    r.reference = rbmVec(root.value(QStringLiteral("reference")));
    r.offset = rbmVec(root.value(QStringLiteral("offset")));
    r.centreZ = root.value(QStringLiteral("centreZ")).toDouble(r.reference.z);
    r.icd = root.value(QStringLiteral("icdRadius")).toDouble(15.0);
    r.apron = root.value(QStringLiteral("apronRadius")).toDouble(10.0);
    r.island = root.value(QStringLiteral("islandRadius")).toDouble(8.0);
    r.lanes = std::clamp(root.value(QStringLiteral("circulatingLanes")).toInt(1), 1, kRbmMaxLanes);
    r.slope = root.value(QStringLiteral("planeSlope")).toDouble();
    r.bearing = root.value(QStringLiteral("planeBearing")).toDouble();
    r.minBlend = root.value(QStringLiteral("minBlendDistance")).toDouble(20.0);
    r.maxBlend = root.value(QStringLiteral("maxBlendDistance")).toDouble(60.0);
    for (const QJsonValue& value : root.value(QStringLiteral("arms")).toArray()) {
        const QJsonObject o = value.toObject();
        Record::Arm a;
        a.direction = rbmVec(o.value(QStringLiteral("direction")));
        a.halfWidth = o.value(QStringLiteral("halfWidth")).toDouble(3.6);
        a.length = o.value(QStringLiteral("length")).toDouble(60.0);
        a.blend = o.value(QStringLiteral("blendDistance")).toDouble(30.0);
        a.atEnd = o.value(QStringLiteral("atArmEnd")).toBool(true);
        const QJsonArray road = o.value(QStringLiteral("road")).toArray();
        if (road.size() == 2)
            a.road = ClassFeatureID(ClassID(road.at(0).toInt(-1)), int64_t(road.at(1).toDouble(-1)));
        if (o.contains(QStringLiteral("roadStation"))) {
            a.roadStation = o.value(QStringLiteral("roadStation")).toDouble();
            a.roadDirection = o.value(QStringLiteral("roadDirection")).toInt(1) < 0 ? -1 : 1;
        }
        for (const QJsonValue& z : o.value(QLatin1String(JunctionSurface::HeightsKey())).toArray())
            a.heights.push_back(z.toDouble());
        a.main = o.value(QLatin1String(JunctionSurface::MainKey())).toBool(false);
        a.crossSlope = o.value(QLatin1String(JunctionSurface::CrossSlopeKey())).toDouble(0.0);
        r.arms.push_back(a);
    }
    if (r.arms.empty())
        return false;
    const QJsonObject attributes = root.value(QStringLiteral("attributes")).toObject();
    for (auto it = attributes.begin(); it != attributes.end(); ++it)
        r.attributes[it.key().toStdString()] = it.value().toString().toStdWString();
    *m_state = r;
    *m_stored = r;
    return true;
}

bool RoundaboutModel::store()
{
    const Record& r = *m_state;
    QJsonObject root;
    root.insert(QStringLiteral("kind"), 1);
    root.insert(QStringLiteral("reference"), rbmVec(r.reference));
    root.insert(QStringLiteral("offset"), rbmVec(r.offset));
    root.insert(QStringLiteral("centreZ"), r.centreZ);
    root.insert(QStringLiteral("icdRadius"), r.icd);
    root.insert(QStringLiteral("apronRadius"), r.apron);
    root.insert(QStringLiteral("islandRadius"), r.island);
    root.insert(QStringLiteral("circulatingLanes"), r.lanes);
    root.insert(QStringLiteral("planeSlope"), r.slope);
    root.insert(QStringLiteral("planeBearing"), r.bearing);
    root.insert(QStringLiteral("minBlendDistance"), r.minBlend);
    root.insert(QStringLiteral("maxBlendDistance"), r.maxBlend);
    QJsonArray arms;
    for (const Record::Arm& a : r.arms) {
        QJsonObject o;
        o.insert(QStringLiteral("direction"), rbmVec(a.direction));
        o.insert(QStringLiteral("halfWidth"), a.halfWidth);
        o.insert(QStringLiteral("length"), a.length);
        o.insert(QStringLiteral("blendDistance"), a.blend);
        o.insert(QStringLiteral("atArmEnd"), a.atEnd);
        if (a.road.isValid())
            o.insert(QStringLiteral("road"), QJsonArray{int(a.road.classID), double(a.road.featureID)});
        if (a.cutsRoad()) {
            // The road is drawn up to the arm's blend point, where the
            // roundabout's outline crosses it.
            const double blend = a.roadStation + a.roadDirection * a.blend;
            o.insert(QStringLiteral("roadStation"), a.roadStation);
            o.insert(QStringLiteral("roadDirection"), a.roadDirection);
            o.insert(QString::fromLatin1(JunctionCutBacks::ArmKey()),
                     QJsonArray{std::min(a.roadStation, blend), std::max(a.roadStation, blend)});
        }
        if (!a.heights.empty()) {
            QJsonArray heights;
            for (const double z : a.heights)
                heights.append(z);
            o.insert(QLatin1String(JunctionSurface::HeightsKey()), heights);
        }
        o.insert(QLatin1String(JunctionSurface::MainKey()), a.main);
        o.insert(QLatin1String(JunctionSurface::CrossSlopeKey()), a.crossSlope);
        // Its road resumes at the blend point.
        o.insert(QLatin1String(JunctionSurface::MouthKey()), a.blend);
        arms.append(o);
    }
    root.insert(QStringLiteral("arms"), arms);
    QJsonObject attributes;
    for (const auto& [key, value] : r.attributes)
        attributes.insert(QString::fromStdString(key), QString::fromStdWString(value));
    if (!attributes.isEmpty())
        root.insert(QStringLiteral("attributes"), attributes);
    // The outline of the whole roundabout: the circle between the arms and
    // every arm's edges out to its blend point.
    std::vector<Vec3d> points = r.layout().outline(kRbmCircleSegments);
    for (Vec3d& p : points)
        p = r.onPlane(p.x, p.y);
    const auto outline = rbmLine(points, true);
    DatabaseTable table(m_db, id().classID);
    if (!outline || !table.getTableDef() || !table.queryID(id().featureID))
        return false;
    table.set(IntersectionModel::_JunctionData(),
              fdo::Value(QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact)).toStdWString()));
    table.setGeometryBuffer(*outline);
    if (!table.update())
        return false;
    updateExtent(outline->GetBBox2d());
    *m_stored = r;
    return true;
}

int RoundaboutModel::junctionKind() const
{
    return 1;
}

Vec3d RoundaboutModel::junctionPoint() const
{
    return m_state->reference;
}

ModelCore::IJunctionModel::TypeConverter* RoundaboutModel::typeConverter()
{
    return this;
}

bool RoundaboutModel::convert(bool isIntersection)
{
    if (isIntersection || !m_db)
        return false;
    std::vector<IntersectionModel::ArmSpec> arms;
    for (const Record::Arm& a : m_state->arms)
        arms.push_back({a.direction, a.halfWidth, a.length, a.road, a.roadStation, a.roadDirection, a.heights, a.main,
                        a.crossSlope});
    return IntersectionModel::StoreInto(const_cast<Database*>(m_db), id(), m_state->reference, arms, 10.0);
}

std::wstring RoundaboutModel::attribute(const std::string& key) const
{
    const auto found = m_state->attributes.find(key);
    return found == m_state->attributes.end() ? std::wstring() : found->second;
}

bool RoundaboutModel::setAttribute(const std::string& key, const std::wstring& value)
{
    if (key.empty())
        return false;
    if (value.empty())
        m_state->attributes.erase(key);
    else
        m_state->attributes[key] = value;
    return true;
}

Vec3d RoundaboutModel::referencePoint() const
{
    return m_state->reference;
}

void RoundaboutModel::refresh()
{
    // The geometry is computed from the record on every query.
}

ModelCore::IRoundaboutModel::Constraints* RoundaboutModel::constraints()
{
    return this;
}

ModelCore::IRoundaboutModel::PreviewSession* RoundaboutModel::previewSession()
{
    return this;
}

ModelCore::IRoundaboutModel::Arms* RoundaboutModel::arms()
{
    return this;
}

ModelCore::IRoundaboutArmManip* RoundaboutModel::armManip()
{
    return this;
}

ModelCore::IRoundaboutModel::Roundel* RoundaboutModel::roundel()
{
    return this;
}

ModelCore::IRoundaboutRoundelManip* RoundaboutModel::roundelManip()
{
    return this;
}

ModelCore::IRoundaboutModel::ZoneGeometry* RoundaboutModel::zoneGeometry()
{
    return this;
}

ModelCore::IRoundaboutModel::Updater* RoundaboutModel::updater()
{
    return this;
}

// --- Constraints and preview -------------------------------------------------

int RoundaboutModel::hasError() const
{
    return m_state->arms.size() < 3 ? 1 : 0;
}

std::wstring RoundaboutModel::warningCode() const
{
    if (!m_state->solvable())
        return L"VT_WARN";
    return m_state->overlaps() ? L"VT_OVERLAP" : std::wstring();
}

double RoundaboutModel::minBlendDistance() const
{
    return m_state->minBlend;
}

double RoundaboutModel::maxBlendDistance() const
{
    return m_state->maxBlend;
}

void RoundaboutModel::begin()
{
    m_previewStart = std::make_unique<Record>(*m_state);
}

void RoundaboutModel::commit()
{
    m_previewStart.reset();
}

void RoundaboutModel::rollback()
{
    if (m_previewStart)
        *m_state = *m_previewStart;
    m_previewStart.reset();
}

bool RoundaboutModel::isOpen() const
{
    return bool(m_previewStart);
}

// --- Arms --------------------------------------------------------------------

bool RoundaboutModel::validArm(int arm) const
{
    return arm >= 0 && arm < int(m_state->arms.size());
}

int RoundaboutModel::count() const
{
    return int(m_state->arms.size());
}

std::shared_ptr<const ModelCore::IRoundaboutModel::ArmRoad> RoundaboutModel::armRoad(int arm) const
{
    if (!validArm(arm))
        return nullptr;
    const Record::Arm& a = m_state->arms[arm];
    const Transform same = [](const Vec3d& p) { return p; };
    const Transform toLocal = m_toLocal ? m_toLocal : same;
    const Transform toModel = m_toModel ? m_toModel : same;
    return std::make_shared<RbmArmRoad>(m_state->reference, a.direction, a.length, a.atEnd, toLocal, toModel);
}

bool RoundaboutModel::armGeometries(int arm, ModelCore::RoundaboutArmGeometries& g) const
{
    if (!validArm(arm))
        return false;
    const Record& r = *m_state;
    const Record::Arm& a = r.arms[arm];
    double tr = 0.0, tl = 0.0, tc = 0.0;
    if (!r.entry(arm, a.halfWidth, tr) || !r.entry(arm, -a.halfWidth, tl) || !r.entry(arm, 0.0, tc))
        return false;
    const double w = a.halfWidth;
    const auto circleAt = [&r](const Vec3d& p) { return r.onPlane(p.x, p.y); };
    const Vec3d rightIn = circleAt(r.armPoint(arm, tr, w));
    const Vec3d leftIn = circleAt(r.armPoint(arm, tl, -w));
    const Vec3d centreIn = circleAt(r.armPoint(arm, tc, 0.0));
    g.a1 = rbmLine({rightIn, r.armPoint(arm, a.blend, w), r.armPoint(arm, a.blend, -w), leftIn}, false);
    g.a2 = rbmLine({r.armPoint(arm, a.blend, 0.0), centreIn}, false);
    const double span = a.blend - tc;
    g.a3 = rbmLine({r.armPoint(arm, tc + 0.25 * span, 0.0), r.armPoint(arm, tc + 0.6 * span, 0.0)}, false);
    g.a4 = rbmLine(r.arc(arm, 6), false);
    g.a5 = rbmLine({rightIn, r.armPoint(arm, tr + 0.5 * (a.blend - tr), w)}, false);
    g.a6 = rbmLine({r.armPoint(arm, a.blend, 0.0), r.armPoint(arm, tc, 0.0)}, false);
    return true;
}

int RoundaboutModel::roundaboutAtArmEnd(int arm) const
{
    return validArm(arm) && m_state->arms[arm].atEnd ? 1 : 0;
}

double RoundaboutModel::maxBlendDistance(int arm) const
{
    return validArm(arm) ? m_state->arms[arm].length - 1.0 : 0.0;
}

double RoundaboutModel::blendDistance(int arm) const
{
    return validArm(arm) ? m_state->arms[arm].blend : 0.0;
}

Vec3d RoundaboutModel::blendPoint(int arm) const
{
    return validArm(arm) ? m_state->armPoint(arm, m_state->arms[arm].blend, 0.0) : Vec3d();
}

bool RoundaboutModel::previewArmGeometries(int arm, ModelCore::RoundaboutArmGeometries& geometries) const
{
    return armGeometries(arm, geometries);
}

bool RoundaboutModel::setBlendPoint(int arm, const BlendPointParams& params)
{
    if (!validArm(arm))
        return false;
    const double d = params.distance;
    if (!(d >= m_state->minBlend && d <= std::min(m_state->maxBlend, maxBlendDistance(arm))))
        return false;
    const double before = m_state->arms[arm].blend;
    m_state->arms[arm].blend = d;
    if (!m_state->fits(arm)) {
        m_state->arms[arm].blend = before;
        return false;
    }
    return true;
}

// --- Roundel -----------------------------------------------------------------

bool RoundaboutModel::geometries(ModelCore::RoundaboutRoundelGeometries& g) const
{
    const Record& r = *m_state;
    g.r1 = rbmLine(r.circle(r.island), true);
    g.r2 = rbmLine(r.circle(r.apron), true);
    g.r3 = rbmLine(r.circle(r.icd), true);
    return true;
}

Vec3d RoundaboutModel::centre() const
{
    return m_state->centre();
}

Vec3d RoundaboutModel::centreOffset() const
{
    return Vec3d(m_state->offset.x, m_state->offset.y, m_state->centreZ - m_state->reference.z);
}

double RoundaboutModel::planeSlope() const
{
    return m_state->slope;
}

double RoundaboutModel::planeBearing() const
{
    return m_state->bearing;
}

double RoundaboutModel::icdRadius() const
{
    return m_state->icd;
}

double RoundaboutModel::apronRadius() const
{
    return m_state->apron;
}

double RoundaboutModel::islandRadius() const
{
    return m_state->island;
}

ModelCore::IRoundaboutModel::Range RoundaboutModel::icdRadiusRange() const
{
    // The roadway and the apron keep their widths: the island takes the change.
    const Record& r = *m_state;
    return {r.icd - r.island + kRbmMinIsland, std::max(r.icd, r.largestIcd())};
}

int RoundaboutModel::circulatingLanes() const
{
    return m_state->lanes;
}

std::pair<int, int> RoundaboutModel::circulatingLanesRange() const
{
    // More lanes of the same width take the room from the apron's inside.
    const Record& r = *m_state;
    const int more = int(std::floor((r.island - kRbmMinIsland) / r.laneWidth() + 1e-9));
    return {1, std::clamp(r.lanes + more, r.lanes, kRbmMaxLanes)};
}

ModelCore::IRoundaboutModel::Range RoundaboutModel::apronRadiusRange() const
{
    return {m_state->island + 0.5, m_state->icd - kRbmRingWidth};
}

ModelCore::IRoundaboutModel::Range RoundaboutModel::islandRadiusRange() const
{
    return {kRbmMinIsland, m_state->apron - 0.5};
}

ModelCore::IRoundaboutModel::Range RoundaboutModel::centreElevationRange() const
{
    return {m_state->reference.z - 5.0, m_state->reference.z + 5.0};
}

ModelCore::IRoundaboutModel::Range RoundaboutModel::planeSlopeRange() const
{
    return {-0.08, 0.08};
}

Vec3d RoundaboutModel::icdGripPoint() const
{
    return m_state->onCircle(m_state->icd, 45.0);
}

Vec3d RoundaboutModel::apronGripPoint() const
{
    return m_state->onCircle(m_state->apron, 135.0);
}

Vec3d RoundaboutModel::islandGripPoint() const
{
    return m_state->onCircle(m_state->island, 225.0);
}

Vec3d RoundaboutModel::bearingGripPoint() const
{
    return m_state->onCircle(m_state->icd, m_state->bearing);
}

Vec3d RoundaboutModel::slopeGripPoint() const
{
    return m_state->onCircle(m_state->icd, m_state->bearing + 90.0);
}

std::shared_ptr<GeometryBuffer> RoundaboutModel::planeGuide(int which) const
{
    const Record& r = *m_state;
    if (which == 0)
        return rbmLine({r.onCircle(r.icd, r.bearing + 90.0), r.onCircle(r.icd, r.bearing - 90.0)}, false);
    if (which != 1)
        return nullptr;
    // The arc from north round to the bearing, on the level.
    std::vector<Vec3d> points;
    const int n = std::max(1, int(std::ceil(r.bearing / 15.0)));
    for (int k = 0; k <= n; ++k) {
        Vec3d p = r.onCircle(r.icd, r.bearing * k / n);
        p.z = r.centreZ;
        points.push_back(p);
    }
    return rbmLine(points, false);
}

bool RoundaboutModel::previewGeometries(ModelCore::RoundaboutRoundelGeometries& g) const
{
    return geometries(g);
}

bool RoundaboutModel::setCentre(const Vec3d& c)
{
    const Record before = *m_state;
    const Range z = centreElevationRange();
    if (c.z < z.first - 1e-9 || c.z > z.second + 1e-9)
        return false;
    m_state->offset = Vec3d(c.x - m_state->reference.x, c.y - m_state->reference.y, 0.0);
    m_state->centreZ = c.z;
    if (std::hypot(m_state->offset.x, m_state->offset.y) > m_state->icd + 1e-9 || !m_state->solvable()) {
        *m_state = before;
        return false;
    }
    return true;
}

namespace {

bool rbmSetWithin(double& field, double value, const std::pair<double, double>& range,
                  const std::function<bool()>& solvable)
{
    if (!(value >= range.first - 1e-9 && value <= range.second + 1e-9))
        return false;
    const double before = field;
    field = value;
    if (!solvable()) {
        field = before;
        return false;
    }
    return true;
}

} // namespace

bool RoundaboutModel::setIcdRadius(double radius)
{
    const Range range = icdRadiusRange();
    if (!(radius >= range.first - 1e-9 && radius <= range.second + 1e-9))
        return false;
    const Record before = *m_state;
    Record& r = *m_state;
    const double shift = radius - r.icd;
    std::vector<double> entries(r.arms.size(), 0.0);
    for (int i = 0; i < int(r.arms.size()); ++i)
        r.entry(i, 0.0, entries[i]);
    r.icd = radius;
    r.apron += shift;
    r.island += shift;
    // A larger circle moves each blend point out with it, so the arm keeps
    // the stretch it had to blend in, as far as its road allows.
    for (int i = 0; shift > 0.0 && i < int(r.arms.size()); ++i) {
        Record::Arm& a = r.arms[i];
        double tc = 0.0, tr = 0.0, tl = 0.0;
        if (!r.entry(i, 0.0, tc) || !r.entry(i, a.halfWidth, tr) || !r.entry(i, -a.halfWidth, tl))
            continue;
        const double furthest = std::min(a.length - 1.0, r.maxBlend);
        const double wanted = std::max(a.blend + tc - entries[i], std::max(tr, tl) + 1.0);
        a.blend = std::max(a.blend, std::min(furthest, wanted));
    }
    if (!r.solvable()) {
        *m_state = before;
        return false;
    }
    return true;
}

bool RoundaboutModel::setCirculatingLanes(int lanes)
{
    const std::pair<int, int> range = circulatingLanesRange();
    if (lanes < range.first || lanes > range.second)
        return false;
    const Record before = *m_state;
    Record& r = *m_state;
    const double wider = (lanes - r.lanes) * r.laneWidth();
    r.apron -= wider;
    r.island -= wider;
    r.lanes = lanes;
    if (!r.solvable()) {
        *m_state = before;
        return false;
    }
    return true;
}

bool RoundaboutModel::setApronRadius(double radius)
{
    return rbmSetWithin(m_state->apron, radius, apronRadiusRange(), [this] { return m_state->solvable(); });
}

bool RoundaboutModel::setIslandRadius(double radius)
{
    return rbmSetWithin(m_state->island, radius, islandRadiusRange(), [this] { return m_state->solvable(); });
}

bool RoundaboutModel::setPlaneSlope(double slope)
{
    return rbmSetWithin(m_state->slope, slope, planeSlopeRange(), [] { return true; });
}

bool RoundaboutModel::setPlaneBearing(double degrees)
{
    if (!std::isfinite(degrees))
        return false;
    double b = std::fmod(degrees, 360.0);
    m_state->bearing = b < 0.0 ? b + 360.0 : b;
    return true;
}

// --- Zones and update ----------------------------------------------------------

void RoundaboutModel::setLocalTransforms(const Transform& modelToLocal, const Transform& localToModel)
{
    m_toLocal = modelToLocal;
    m_toModel = localToModel;
}

std::shared_ptr<GeometryBuffer> RoundaboutModel::zoneOutline(int zoneType, int arm) const
{
    const Record& r = *m_state;
    std::vector<Vec3d> points;
    if (zoneType == 0) {
        points = r.circle(r.icd);
    } else if (zoneType == 1 && validArm(arm) && r.fits(arm)) {
        const Record::Arm& a = r.arms[arm];
        points.push_back(r.armPoint(arm, a.blend, a.halfWidth));
        const std::vector<Vec3d> stretch = r.arc(arm, 6);
        points.insert(points.end(), stretch.begin(), stretch.end());
        points.push_back(r.armPoint(arm, a.blend, -a.halfWidth));
    }
    if (m_toLocal)
        for (Vec3d& p : points)
            p = m_toLocal(p);
    return rbmLine(points, true);
}

bool RoundaboutModel::needsPreparation() const
{
    return false;
}

void RoundaboutModel::prepare()
{
}

const ModelCore::IRoundaboutModel::Updater::ChangeState* RoundaboutModel::changeState() const
{
    return this;
}

bool RoundaboutModel::hasChanges() const
{
    return !(*m_state == *m_stored);
}

bool RoundaboutModel::apply()
{
    const Record before = *m_stored;
    if (m_state->solvable() && store())
        return true;
    *m_state = before;
    return false;
}

} // namespace kvon
