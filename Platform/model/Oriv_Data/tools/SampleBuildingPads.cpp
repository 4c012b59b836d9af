/*
 * Places two rectangular pads in an existing sample model, together with the slopes that join them
 * to the ground. AddSampleBuildingPads walks a grid of candidate spots and turns down a spot if
 * its reach meets an earlier pad's reach, if samplePadClear finds a fixed feature there, or if a
 * corner has no surveyed ground. Once a spot passes, the movable rows found there are removed, the
 * pad's row is inserted, and its grading is filed under the new row's id. The same grading schema
 * serves both pads, and one ground callback serves the corner heights and the grading.
 */
#include "SampleBuildingPads.h"

#include "SampleModelParts.h"

#include <Oriv_Data/BuildingPad.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/StandardClasses.h>
#include <Oriv_FeatureStore/Expression.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Tessaly/TerrainAPI.h>
#include <Oriv_Tin/GradingComponent.h>
#include <Oriv_Tin/GradingSchema.h>
#include <Oriv_Tin/PadGrading.h>
#include <Oriv_Tin/TerrainOperation.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <utility>

namespace kvon {

namespace {

// How far round a pad its slopes may reach: a face's grading limit.
constexpr double kSamplePadReach = 30.0;
// How far out a pad's first, steeper grading level runs.
constexpr double kSamplePadSteepRun = 4.0;

struct SamplePad {
    const wchar_t* name;
    double width, depth;
    bool raised; // 2 m above its highest corner, else at their mean
};

// Whether the segment ab passes through the box (clipped to it).
bool samplePadSegmentMeets(const Vec3d& a, const Vec3d& b, const BBox2d& box)
{
    // t0 and t1 bound the part of the segment still inside the box, as fractions of its length.
    // From (0,0) to (10,0) against a box of x 4 to 6 and y -1 to 1, the x pass leaves 0.4 to 0.6
    // and the y pass keeps it, so they meet.
    double t0 = 0.0, t1 = 1.0;
    const double d[2] = {b.x - a.x, b.y - a.y}, p[2] = {a.x, a.y};
    for (int k = 0; k < 2; ++k) {
        // A segment without extent along this axis can't be divided by it; its fixed coordinate is
        // tested instead. With a equal to b both axes come through here, which makes the function
        // a point-in-box test.
        if (std::abs(d[k]) < 1e-12) {
            if (p[k] < box.min[k] || p[k] > box.max[k])
                return false;
            continue;
        }
        double u0 = (box.min[k] - p[k]) / d[k], u1 = (box.max[k] - p[k]) / d[k];
        if (u0 > u1)
            std::swap(u0, u1);
        t0 = std::max(t0, u0);
        t1 = std::min(t1, u1);
        if (t0 > t1)
            return false;
    }
    return true;
}

// Whether the geometry reaches into the box: a point, an edge, or an area
// holding the box's centre.
bool samplePadMeets(const GeometryBuffer& g, const BBox2d& box)
{
    // The centre test finds an area that surrounds the box without an edge touching it.
    const Vec2d c((box.min.x + box.max.x) / 2.0, (box.min.y + box.max.y) / 2.0);
    const bool area = g.geom_type() == GeometryBuffer::GT_Polygon || g.geom_type() == GeometryBuffer::GT_MultiPolygon;
    for (int k = 0; k < g.cntr_count(); ++k) {
        const size_t s = g.cntr_start(k), n = g.cntr_size(k);
        bool inside = false;
        for (size_t i = 0; i < n; ++i) {
            // The last vertex is paired with itself, not with the first, so an open line gets no
            // closing edge and a single point is still tested.
            const Vec3d a = g.GetPoint(s + i), b = g.GetPoint(s + (i + 1 < n ? i + 1 : i));
            if (samplePadSegmentMeets(a, b, box))
                return true;
            // The parity test does wrap round to the last vertex, treating the contour as a ring.
            const Vec3d q = g.GetPoint(s + (i + n - 1) % n);
            // Comparing with > on both ends counts a vertex level with the centre for one side
            // only. It also keeps the division from zero, since the two y values must differ to
            // reach it.
            if ((a.y > c.y) != (q.y > c.y) && c.x < (q.x - a.x) * (c.y - a.y) / (q.y - a.y) + a.x)
                inside = !inside;
        }
        if (area && inside)
            return true;
    }
    return false;
}

// Whether the box is clear of what the model's roads, streams, structures
// and areas take; the random layout's buildings and drainage there (the
// classes the sample's layout fills) are noted to make room.
bool samplePadClear(const Database& db, const BBox2d& box, std::vector<std::pair<ClassID, int64_t>>& crowd)
{
    static const std::wstring movable[] = {L"Building", L"DrainagePipe", L"DrainageStructure"};
    // Emptied first, so the list holds rows of this box alone. It is meaningful when the result is
    // true; after false it may be partly filled.
    crowd.clear();
    for (const ClassID cls : db.GetAllClassIDs()) {
        const ClassType type = db.GetClassType(cls);
        if (type < ClassType_FeatureRangeFirst || type == ClassType_Markup)
            continue;
        CityObject table(&db, cls);
        if (!table.isValid()
            || !table.querySequential(fdo::Expression::CreateExtentFilter(DatabaseTable::_Geometry(), box)))
            continue;
        const std::wstring name = db.GetDBClassName(cls);
        const bool moves = std::find(std::begin(movable), std::end(movable), name) != std::end(movable);
        bool clear = true;
        GeometryBuffer g;
        while (table.readNext()) {
            if (moves) {
                // For these classes a hit of the extent query is enough; their geometry isn't
                // read.
                crowd.emplace_back(cls, table.getID());
            } else if (!table.getGeometryBuffer(g) || samplePadMeets(g, box)) {
                clear = false;
                break;
            }
        }
        // Reached after the break too, so the query is ended before either outcome is returned.
        table.endQuery();
        if (!clear)
            return false;
    }
    return true;
}

// Built as a Dom and loaded through JSON, the same form that is later stored on the pad's row.
GradingSchema samplePadGrading()
{
    // Two levels for each edge: a 1:2 cut and fill slope (rise per run) for
    // the first 4 m, then a gentler 1:3 on to the ground, within the reach
    // kept clear round the pad.
    Dom body = Dom::Object();
    body["levels"] = Dom::Array();
    // The second limit is what the first leaves of the reach: 4 m and 26 m make 30 m. The steep
    // level covers 2 m of height (4 x 0.5), the gentle one about 8.7 m more.
    for (const auto& [slope, limit] : {std::pair{0.5, kSamplePadSteepRun}, std::pair{1.0 / 3.0, kSamplePadReach - kSamplePadSteepRun}}) {
        Dom level = Dom::Object();
        Dom& faces = level["faces"];
        faces = Dom::Array();
        // One face for each edge of the rectangle, in both levels.
        for (int i = 0; i < 4; ++i) {
            Dom face = Dom::Object();
            FixedSlopeGrading(limit, slope, slope, GradingComponent::SlopeDirection1, L"", L"").toDom(face);
            faces.append(face);
        }
        body["levels"].append(level);
    }
    GradingSchema schema;
    schema.fromJson(body.ToJson());
    return schema;
}

} // namespace

bool AddSampleBuildingPads(const QString& folder, const QString& name, const SampleModelOptions& options,
                           QString* error)
{
    const auto failed = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    std::unique_ptr<Database> db = OpenSampleModelFile(folder, name, error);
    if (!db)
        return false;
    const ClassID pads = StandardClasses::EnsureClassOfType(*db, ClassType_BuildingPad, error);
    if (pads < 0)
        return false;
    TerrainAPI terrain(db.get());
    // Reports false where the surveyed terrain has no elevation, leaving z untouched. It holds the
    // terrain by reference, and the terrain the database, so both must outlive it.
    const PadGrading::Ground ground = [&terrain](double x, double y, double& z) {
        Vec3d p(x, y, 0.0);
        if (!terrain.fitElevation(p, TerrainType_Surveyed))
            return false;
        z = p.z;
        return true;
    };
    const GradingSchema schema = samplePadGrading();
    const SamplePad layout[] = {{L"Depot Pad", 40.0, 25.0, false}, {L"Yard Pad", 30.0, 20.0, true}};
    // Holds the placed pads with their reach, so that the slopes of two pads can't run into each
    // other.
    std::vector<BBox2d> taken;
    // Candidates over the square from its south-west, away from its edges.
    double fx = 0.12, fy = 0.12;
    for (const SamplePad& pad : layout) {
        bool placed = false;
        // fx and fy are declared outside the pad loop: the second pad goes on from the spot after
        // the first one's instead of starting over. A row ends near 0.88, then fx returns to 0.12
        // and fy moves up by 0.04. In a 1000 m square the spots lie 40 m apart.
        for (; !placed && fy < 0.9; fx = fx + 0.04 > 0.88 ? (fy += 0.04, 0.12) : fx + 0.04) {
            const double x0 = options.originX + options.size * fx, y0 = options.originY + options.size * fy;
            // The 40 by 25 m pad needs a clear box of 100 by 85 m.
            const BBox2d reach(Vec2d(x0 - kSamplePadReach, y0 - kSamplePadReach),
                               Vec2d(x0 + pad.width + kSamplePadReach, y0 + pad.depth + kSamplePadReach));
            std::vector<std::pair<ClassID, int64_t>> crowd;
            if (std::any_of(taken.begin(), taken.end(), [&](const BBox2d& b) { return b.intersects(reach); })
                || !samplePadClear(*db, reach, crowd))
                continue;
            const Vec2d corners[] = {{x0, y0}, {x0 + pad.width, y0}, {x0 + pad.width, y0 + pad.depth}, {x0, y0 + pad.depth}};
            double sum = 0.0, high = -1e300;
            bool grounded = true;
            for (const Vec2d& c : corners) {
                double z = 0.0;
                // After a failed corner the later ones aren't asked, and the spot is dropped
                // below, so the zeros in sum and high are not used.
                grounded = grounded && ground(c.x, c.y, z);
                sum += z;
                high = std::max(high, z);
            }
            if (!grounded)
                continue;
            // Removal waits until the spot has passed its tests; a rejected spot loses no
            // buildings or pipes.
            for (const auto& [cls, id] : crowd) {
                CityObject row(db.get(), cls);
                row.removeID(id);
            }
            // With corners at 10, 11, 12 and 13 m the raised pad lies at 15 m, the other at 11.5
            // m.
            const double elevation = pad.raised ? high + 2.0 : sum / 4.0;
            GeometryBuffer outline(5, GeometryBuffer::Dim_XYZ, false);
            outline.SetGeometryType(GeometryBuffer::GT_Polygon);
            for (const Vec2d& c : corners)
                outline.AddPoint(&c == corners, c.x, c.y, elevation);
            outline.Close();
            CityObject row(db.get(), pads);
            row.setGeometryBuffer(outline);
            row.set(CityObject::_Name(), std::wstring(pad.name));
            row.set(BuildingPad::_Grading(), QString::fromStdString(schema.toJson()).toStdWString());
            // Inserted before the grading is filed, because the grading is keyed by the row's id.
            const int64_t id = row.insert();
            if (id < 0)
                return failed(QStringLiteral("Cannot add the sample building pads"));
            if (!terrain.addPadGrading(ClassFeatureID(pads, id), outline, schema, ground))
                return failed(QStringLiteral("Cannot file the grading of the sample building pads"));
            taken.push_back(reach);
            placed = true;
        }
        // The scan ran past its last row of spots, so a small or crowded model ends here.
        if (!placed)
            return failed(QStringLiteral("No open ground for the sample building pads"));
    }
    return db->FlushUndoStack();
}

} // namespace kvon
