/*
 * Makes project sites from the plan areas of features, lays rights of way over roads and copies
 * land features into another land class. The service objects keep no state: each call looks up the
 * active database and model context again. For sites and rights of way, geometry becomes plan
 * polygons, these are joined, and each resulting polygon is stored as a row of its own. Conversion
 * skips the polygon step and copies column values from row to row.
 */
#include "SiteDesignCoreServices.h"

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/StandardClasses.h>
#include <Oriv_FeatureStore/TableDef.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <algorithm>
#include <cmath>

namespace kvon::SiteDesign::SiteCore {

namespace {

// Stretches short enough that a road's outline follows its curves and
// width changes; capped so that a long road stays a bounded amount of work.
constexpr double kSiteStretchMetres = 10.0;
constexpr int kSiteMaxStretches = 2000;
// Slivers left by joining stretches are not sites.
constexpr double kSiteMinArea = 1e-6;

// Reads one contour as an open ring: a point equal to the one before it is dropped, and so is a
// last point that repeats the first. (0,0), (4,0), (4,0), (4,3), (0,0) gives three corners, which
// lets callers reject a ring of fewer than three as having no area. Height is ignored, so points
// that differ only in z merge, and the comparison is exact, without a tolerance.
std::vector<Vec2d> siteRing(const GeometryBuffer& geometry, int contour)
{
    std::vector<Vec2d> ring;
    const size_t start = geometry.cntr_start(contour), size = geometry.cntr_size(contour);
    for (size_t i = 0; i < size; ++i) {
        const Vec3d p = geometry.GetPoint(start + i);
        if (ring.empty() || ring.back().x != p.x || ring.back().y != p.y)
            ring.emplace_back(p.x, p.y);
    }
    if (ring.size() > 1 && ring.front().x == ring.back().x && ring.front().y == ring.back().y)
        ring.pop_back();
    return ring;
}

bool siteIsArea(const GeometryBuffer& geometry)
{
    const auto type = geometry.geom_type();
    return type == GeometryBuffer::GT_Polygon || type == GeometryBuffer::GT_MultiPolygon
        || type == GeometryBuffer::GT_CurvePolygon || type == GeometryBuffer::GT_MultiCurvePolygon;
}

struct SiteModel {
    Database* db = nullptr;
    int64_t context = 0;
};

// When the core service is not registered the result keeps its defaults, so a null db is what
// callers test before doing anything else.
SiteModel siteActiveModel()
{
    const auto core = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    return core ? SiteModel{core->activeDatabase(), core->modelContext()} : SiteModel{};
}

// One row of the class type per polygon; what was made goes to `created`.
bool siteInsert(Database& db, ClassType type, const PlanPolygonSet& polygons, std::vector<ClassFeatureID>& created,
                std::set<short>& classes, BBox2d& region)
{
    QString error;
    const ClassID classID = StandardClasses::EnsureClassOfType(db, type, &error);
    if (classID < 0) {
        KVON_LOG(Log::Error, "Site design: " << error);
        return false;
    }
    bool made = false;
    for (const PlanPolygon& polygon : polygons) {
        // The polygons passed in are already joined, so a small piece counts towards the polygon
        // it became part of, and only what remains tiny by itself is dropped.
        if (getClipperPolygonArea(polygon) <= kSiteMinArea)
            continue;
        const GeometryBuffer geometry = SiteDesignCoreServices::GeometryOf({polygon});
        DatabaseTable row(&db, classID);
        row.setGeometryBuffer(geometry);
        const int64_t id = row.insert();
        if (id < 0) {
            KVON_LOG(Log::Error, "Site design: a site could not be stored");
            // A failed insert costs this polygon only: rows stored before it stay, and the result
            // is true as soon as one polygon was stored.
            continue;
        }
        created.emplace_back(classID, id);
        classes.insert(classID);
        region.extend(geometry.GetBBox2d());
        made = true;
    }
    return made;
}

class SiteExtractor : public ISiteDesignCoreServices::ISiteExtractor {
public:
    bool extractSites(const std::vector<ClassFeatureID>& features, std::set<short>& classes, BBox2d& region) override
    {
        const SiteModel model = siteActiveModel();
        if (!model.db)
            return false;
        PlanPolygonSet areas;
        for (const ClassFeatureID& id : features) {
            DatabaseTable row(model.db, id.classID);
            GeometryBuffer geometry;
            // A feature that cannot be loaded, or has no geometry, is passed over so that the rest
            // of the selection still gives sites.
            if (!row.isValid() || !row.queryID(id.featureID) || !row.getGeometryBuffer(geometry))
                continue;
            const PlanPolygonSet parts = SiteDesignCoreServices::PolygonsOf(geometry);
            areas.insert(areas.end(), parts.begin(), parts.end());
        }
        // This is also the way out when the selection holds only lines and points, as PolygonsOf()
        // returns nothing for those.
        if (areas.empty())
            return false;
        std::vector<ClassFeatureID> created;
        // Joining first means that two overlapping features give one site and two separate ones
        // give two. The new ids are not part of this interface, so the list is dropped here.
        return siteInsert(*model.db, ClassType_ProjectSite, unionPolygons(areas), created, classes, region);
    }
};

class SiteObject : public ISiteDesignCoreServices::ISiteObject {
public:
    bool createRightOfWay(std::vector<ClassFeatureID>& created, const std::vector<ClassFeatureID>& roads,
                          std::set<short>& classes, BBox2d& region, std::wstring& message, int& madeCount,
                          int& failedCount) override
    {
        const SiteModel model = siteActiveModel();
        if (!model.db)
            return false;
        for (const ClassFeatureID& id : roads) {
            const auto road = ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IRoadModel>(model.context, id);
            const PlanPolygonSet footprint = road ? SiteDesignCoreServices::RoadFootprint(*road) : PlanPolygonSet();
            // Roads are handled one by one, so two that cross each get their own right of way. The
            // counts are of roads, not rows: a footprint in two separate pieces adds two ids to
            // `created` but one to madeCount.
            if (!footprint.empty() && siteInsert(*model.db, ClassType_RightOfWay, footprint, created, classes, region)) {
                ++madeCount;
            } else {
                ++failedCount;
                message = L"The road has no outer edges to lay a right of way over.";
            }
        }
        // The counts are added to and not reset here, so the caller has to start madeCount at 0
        // for this result to speak of this call alone.
        return madeCount > 0;
    }
};

bool siteIsLandType(ClassType type)
{
    return type == ClassType_RightOfWay || type == ClassType_Parcel || type == ClassType_Easement;
}

// A land feature becomes one of another land class: its geometry and the
// attributes both classes keep go to a new row of the target class; the
// caller deletes the source.
class LandConverter : public ISiteDesignCoreServices::IFeatureConverter {
public:
    bool convertFeature(const ClassFeatureID& feature, ClassType targetType) override
    {
        const SiteModel model = siteActiveModel();
        // Both classes must be land types and must differ; a parcel asked to become a parcel is
        // refused instead of being copied.
        if (!model.db || !siteIsLandType(targetType) || !siteIsLandType(model.db->GetClassType(feature.classID))
            || model.db->GetClassType(feature.classID) == targetType)
            return false;
        DatabaseTable from(model.db, feature.classID);
        if (!from.isValid() || !from.queryID(feature.featureID))
            return false;
        QString error;
        const ClassID targetClass = StandardClasses::EnsureClassOfType(*model.db, targetType, &error);
        if (targetClass < 0) {
            KVON_LOG(Log::Error, "Site design: " << error);
            return false;
        }
        DatabaseTable to(model.db, targetClass);
        const fdo::TableDef* fromDef = from.getTableDef();
        const fdo::TableDef* toDef = to.getTableDef();
        if (!fromDef || !toDef)
            return false;
        for (const fdo::ColumnDef& column : toDef->Columns()) {
            // The source row still exists when the copy is inserted, so its id and guid must not
            // be carried over. Columns that the source class lacks are left unset in the new row.
            if (column.Name == DatabaseTable::_ID() || column.Name == DatabaseTable::_Guid()
                || fromDef->IndexOf(column.Name) < 0)
                continue;
            to.set(column.Name, from.get(column.Name));
        }
        return to.insert() >= 0;
    }
};

} // namespace

std::shared_ptr<ISiteDesignCoreServices::IFeatureConverter> SiteDesignCoreServices::featureConverter() const
{
    return std::make_shared<LandConverter>();
}

std::shared_ptr<ISiteDesignCoreServices::ISiteExtractor> SiteDesignCoreServices::siteExtractor() const
{
    return std::make_shared<SiteExtractor>();
}

std::shared_ptr<ISiteDesignCoreServices::ISiteObject> SiteDesignCoreServices::siteObject() const
{
    return std::make_shared<SiteObject>();
}

PlanPolygonSet SiteDesignCoreServices::PolygonsOf(const GeometryBuffer& geometry)
{
    PlanPolygonSet polygons;
    if (!siteIsArea(geometry))
        return polygons;
    const int parts = geometry.geom_count();
    // A buffer may report no separate parts. The loop then still runs once and takes all its
    // contours as one polygon, the first usable ring being the outer one.
    for (int part = 0; part < std::max(parts, 1); ++part) {
        const int first = parts > 0 ? geometry.geom_cntr_start(part) : 0;
        const int count = parts > 0 ? geometry.geom_cntr_count(part) : geometry.cntr_count();
        PlanPolygon polygon;
        for (int c = first; c < first + count; ++c) {
            std::vector<Vec2d> ring = siteRing(geometry, c);
            if (ring.size() < 3)
                continue;
            if (polygon.ring.empty())
                polygon.ring = std::move(ring);
            else
                polygon.holes.push_back(std::move(ring));
        }
        if (!polygon.ring.empty())
            polygons.push_back(std::move(polygon));
    }
    return polygons;
}

GeometryBuffer SiteDesignCoreServices::GeometryOf(const PlanPolygonSet& polygons)
{
    GeometryBuffer geometry(8, GeometryBuffer::Dim_XY, false);
    // An empty set falls under the single-polygon type and gives a buffer without points.
    geometry.SetGeometryType(polygons.size() > 1 ? GeometryBuffer::GT_MultiPolygon : GeometryBuffer::GT_Polygon);
    for (const PlanPolygon& polygon : polygons) {
        if (polygons.size() > 1)
            geometry.NewGeometry();
        auto addRing = [&geometry](const std::vector<Vec2d>& ring) {
            // The flag on the first point starts a new contour, which keeps a hole apart from the
            // ring before it. Rings are held without a repeated end point, so each needs the
            // Close() below.
            for (size_t i = 0; i < ring.size(); ++i)
                geometry.AddPoint(i == 0, ring[i].x, ring[i].y);
            geometry.Close();
        };
        addRing(polygon.ring);
        for (const auto& hole : polygon.holes)
            addRing(hole);
    }
    return geometry;
}

PlanPolygonSet SiteDesignCoreServices::RoadFootprint(const ModelCore::IRoadModel& road)
{
    const auto horizontal = road.horizontalGeometry();
    if (!horizontal)
        return {};
    const double start = horizontal->getStartStation(), end = horizontal->getEndStation();
    // Written as a negation so that a station that is not a number is turned away along with an
    // empty or reversed range.
    if (!(end > start))
        return {};
    // A road of 95 m gives 10 stretches of 9.5 m, and one of 3 m gives a single stretch. At 25,000
    // m the 2,500 wanted are held to 2,000, so each grows to 12.5 m.
    const int stretches = std::clamp(int(std::ceil((end - start) / kSiteStretchMetres)), 1, kSiteMaxStretches);
    const double step = (end - start) / stretches;
    PlanPolygonSet parts;
    for (int i = 0; i < stretches; ++i) {
        // The last stretch ends at the end station itself, since adding up steps could miss it by
        // a rounding error. Elsewhere a stretch ends at exactly the value where the next begins,
        // as both come from the same expression.
        const double from = start + i * step, to = i + 1 == stretches ? end : start + (i + 1) * step;
        const auto outline = road.getStationRangeOutline(from, to);
        // A stretch without an outline is left out and the others still count, so a road can end
        // up as several separate polygons.
        if (!outline || outline->cntr_count() == 0)
            continue;
        PlanPolygon stretch;
        stretch.ring = siteRing(*outline, 0);
        if (stretch.ring.size() >= 3)
            parts.push_back(std::move(stretch));
    }
    return parts.empty() ? PlanPolygonSet() : unionPolygons(parts);
}

} // namespace kvon::SiteDesign::SiteCore
