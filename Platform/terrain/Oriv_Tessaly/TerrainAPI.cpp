#include "TerrainAPI.h"

#include <Oriv_Tessaly/ITerrainOperationDaylightProvider.h>
#include <Oriv_Tessaly/ITerrainOperationFootprintProvider.h>

#include <Oriv_Data/Database.h>
#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Tin/TerrainOperation.h>
#include <Oriv_Tin/TerrainOperationTable.h>

#include <QUuid>

#include <map>
#include <mutex>

namespace kvon {

namespace {
std::mutex s_terrainMutex;
TerrainAPI::CurrentModel s_terrainCurrent;
// How often each model's terrain changed (by database id), under the mutex.
std::map<int64_t, uint64_t> s_terrainRevisions;

uint64_t terrainRevision(const Database* db)
{
    std::lock_guard<std::mutex> lock(s_terrainMutex);
    const auto it = s_terrainRevisions.find(db->Id());
    return it == s_terrainRevisions.end() ? 0 : it->second;
}

using TerrainRow = StoredTerrainOperation;

bool terrainMatches(const TerrainAPI::OperationFilter& filter, const TerrainRow& row)
{
    const ObjectInfo& o = filter.owner;
    if (!o.valid() || o.classID() != row.owner.classID() || o.featureID() != row.owner.featureID())
        return false;
    if (o.featurePartID() != -1 && o.featurePartID() != row.owner.featurePartID())
        return false;
    if (filter.mode == 1 && filter.name != row.name)
        return false;
    if (filter.type != TerrainOperationType_Any && filter.type != row.kind)
        return false;
    return filter.box.isEmpty() || filter.box.intersects(row.box);
}

// The grading filed under (owner, gradingId); null when there is none.
std::shared_ptr<const Grading> terrainGrading(Database* db, const ClassFeatureID& owner, int64_t gradingId)
{
    std::vector<TerrainRow> rows;
    if (!db || !TerrainOperationTable::Read(*db, BBox2d(), rows))
        return nullptr;
    for (const TerrainRow& row : rows)
        if (row.kind == TerrainOperation::GradingKind && row.owner.classID() == owner.classID
            && row.owner.featureID() == owner.featureID && row.owner.featurePartID() == gradingId)
            return std::dynamic_pointer_cast<const Grading>(row.operation());
    return nullptr;
}

std::shared_ptr<GeometryBuffer> terrainLine(const std::vector<Vec3d>& points)
{
    if (points.empty())
        return nullptr;
    auto line = std::make_shared<GeometryBuffer>(int(points.size()), GeometryBuffer::Dim_XYZ, false);
    line->SetGeometryType(GeometryBuffer::GT_LineString);
    for (size_t i = 0; i < points.size(); ++i)
        i == 0 ? line->MoveTo(points[i]) : line->LineTo(points[i]);
    return line;
}

class TerrainFootprintProvider : public ITerrainOperationFootprintProvider {
public:
    TerrainFootprintProvider(Database* db, const ClassFeatureID& owner) : m_db(db), m_owner(owner) {}
    std::shared_ptr<const TerrainOperationFootprint> getFootprint(int64_t gradingId) const override
    {
        const auto grading = terrainGrading(m_db, m_owner, gradingId);
        if (!grading)
            return nullptr;
        auto record = std::make_shared<TerrainOperationFootprint>();
        const GeometryBuffer& rings = grading->geometry();
        for (int c = 0; c < rings.cntr_count(); ++c) {
            std::vector<Vec3d> ring;
            for (size_t i = 0; i < rings.cntr_size(c); ++i)
                ring.push_back(rings.GetPoint(rings.cntr_start(c) + i));
            if (auto line = terrainLine(ring))
                record->footprints.push_back(line);
        }
        const Grading::Boundaries& b = grading->boundaries();
        record->startMovingLine = terrainLine(b.startMovingLine);
        record->endMovingLine = terrainLine(b.endMovingLine);
        record->previousId = b.previous;
        record->nextId = b.next;
        return record;
    }

private:
    Database* m_db;
    ClassFeatureID m_owner;
};

class TerrainDaylightProvider : public ITerrainOperationDaylightProvider {
public:
    TerrainDaylightProvider(Database* db, const ClassFeatureID& owner) : m_db(db), m_owner(owner) {}
    std::shared_ptr<GeometryBuffer> getDaylight(int64_t gradingId, const GeometryBuffer&, int) const override
    {
        const auto grading = terrainGrading(m_db, m_owner, gradingId);
        return grading ? terrainLine(grading->boundaries().daylight) : nullptr;
    }

private:
    Database* m_db;
    ClassFeatureID m_owner;
};

} // namespace

struct TerrainAPI::Impl {
    bool bound = false; // to `db`, not to the current model
    Database* db = nullptr;

    Database* model() const { return bound ? db : TerrainAPI::getCurrentDb(); }

    // The ground of the model last asked about, read once and again after
    // the model's terrain changed.
    mutable int64_t groundOf = 0;
    mutable uint64_t groundRevision = 0;
    mutable std::unique_ptr<TileMeshGenerator> ground;

    const TileMeshGenerator& groundFor(Database* db) const
    {
        const uint64_t revision = terrainRevision(db);
        if (!ground || groundOf != db->Id() || groundRevision != revision) {
            ground = std::make_unique<TileMeshGenerator>(db, 0);
            groundOf = db->Id();
            groundRevision = revision;
        }
        return *ground;
    }

    // Samples the terrain at plan points; `has` false where there is none.
    bool sample(Database* db, std::vector<Vec3d>& points, std::vector<bool>& has, TerrainType type) const
    {
        const TileMeshGenerator& g = groundFor(db);
        has.assign(points.size(), false);
        for (size_t i = 0; i < points.size(); ++i) {
            double z = 0.0;
            if (g.surveyedElevation(points[i].x, points[i].y, z)) {
                points[i].z = z;
                has[i] = true;
            }
        }
        if (type != TerrainType_Graded || points.empty())
            return true;
        BBox2d area;
        for (const Vec3d& p : points)
            area.extend(Vec2d(p.x, p.y));
        std::vector<TerrainRow> rows;
        if (!TerrainOperationTable::Read(*db, area, rows))
            return false;
        const TerrainOperationList operations(rows);
        for (size_t i = 0; i < points.size(); ++i) {
            bool h = has[i];
            operations.apply(points[i].x, points[i].y, h, points[i].z);
            has[i] = h;
        }
        return true;
    }
};

void TerrainAPI::setCurrentDbAndFolders(Database* db, const std::wstring& modelDataFolder,
                                        const std::wstring& resourceDataFolder,
                                        const std::wstring& resourceCacheFolder)
{
    CurrentModel next;
    next.db = db;
    if (db) {
        next.modelDataFolder = modelDataFolder;
        next.resourceDataFolder = resourceDataFolder;
        next.resourceCacheFolder = resourceCacheFolder;
    }
    std::lock_guard<std::mutex> lock(s_terrainMutex);
    s_terrainCurrent = std::move(next);
}

TerrainAPI::CurrentModel TerrainAPI::getCurrentModel()
{
    std::lock_guard<std::mutex> lock(s_terrainMutex);
    return s_terrainCurrent;
}

Database* TerrainAPI::getCurrentDb()
{
    std::lock_guard<std::mutex> lock(s_terrainMutex);
    return s_terrainCurrent.db;
}

void TerrainAPI::terrainChanged(const Database* db)
{
    if (!db)
        return;
    std::lock_guard<std::mutex> lock(s_terrainMutex);
    ++s_terrainRevisions[db->Id()];
}

TerrainAPI::TerrainAPI() : d(std::make_unique<Impl>()) {}

TerrainAPI::TerrainAPI(Database* db) : d(std::make_unique<Impl>())
{
    d->bound = true;
    d->db = db;
}

TerrainAPI::~TerrainAPI() = default;

bool TerrainAPI::fitElevation(Vec3d& point, TerrainType type) const
{
    Database* db = d->model();
    if (!db)
        return false;
    std::vector<Vec3d> points{point};
    std::vector<bool> has;
    if (!d->sample(db, points, has, type) || !has[0])
        return false;
    point.z = points[0].z;
    return true;
}

bool TerrainAPI::sampleElevations(const SamplePointData& samples, SamplePointData& answer, TerrainType type) const
{
    answer.samples.clear();
    Database* db = d->model();
    if (!db)
        return false;
    std::vector<Vec3d> points;
    points.reserve(samples.samples.size());
    for (const SamplePointData::Sample& s : samples.samples)
        points.push_back(s.point);
    std::vector<bool> has;
    if (!d->sample(db, points, has, type))
        return false;
    for (size_t i = 0; i < points.size(); ++i)
        if (has[i]) {
            SamplePointData::Sample s = samples.samples[i];
            s.point.z = points[i].z;
            s.isSet = true;
            answer.samples.push_back(s);
        }
    return true;
}

std::wstring TerrainAPI::addOperation(const ObjectInfo& owner, const TerrainOperation& operation,
                                      const std::wstring& text1, const std::wstring& text2,
                                      const std::wstring& text3, int priority)
{
    Database* db = d->model();
    const BBox2d box = operation.extent();
    if (!db || db->IsReadOnly() || !owner.valid() || box.isEmpty())
        return std::wstring();
    Dom body = Dom::Object();
    operation.toDom(body);
    const std::vector<uint8_t> daz = operation.geometry().SaveToDaz();
    const std::wstring name = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdWString();

    std::lock_guard<std::recursive_mutex> lock(db->StoreLock());
    const fdo::Database& w = db->WriterConnection();
    if (!w.HasTable(L"kvon_terrain_operation")
        && !(w.Exec(TerrainOperationTable::CreateSql()) && db->WatchJournalTables()))
        return std::wstring();
    const bool ok = w.Exec("INSERT INTO kvon_terrain_operation(name, owner_class, owner_feature, owner_part, kind,"
                           " priority, min_x, min_y, max_x, max_y, geometry, body, text1, text2, text3)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                           {name, static_cast<long long>(owner.classID()), static_cast<long long>(owner.featureID()),
                            static_cast<long long>(owner.featurePartID()), static_cast<int>(operation.kind()),
                            priority < 0 ? 0 : priority, box.min.x, box.min.y, box.max.x, box.max.y,
                            QByteArray(reinterpret_cast<const char*>(daz.data()), int(daz.size())),
                            body.ToJson(), text1, text2, text3});
    return ok ? name : std::wstring();
}

bool TerrainAPI::addPadGrading(const ClassFeatureID& pad, const GeometryBuffer& outline, const GradingSchema& schema,
                               const PadGrading::Ground& ground, BBox2d* extent)
{
    const std::vector<PadGrading::Face> faces = PadGrading::Faces(outline, schema, ground);
    if (faces.empty())
        return false;
    for (const PadGrading::Face& face : faces) {
        const auto operation = PadGrading::Operation(outline, face);
        if (!operation
            || addOperation(ObjectInfo(pad.classID, pad.featureID, face.partID), *operation, L"", L"", L"", -1).empty())
            return false;
        if (extent)
            extent->extend(operation->extent());
    }
    return true;
}

bool TerrainAPI::updateOperation(const std::wstring& name, const TerrainOperation& operation)
{
    Database* db = d->model();
    const BBox2d box = operation.extent();
    if (!db || db->IsReadOnly() || name.empty() || box.isEmpty())
        return false;
    Dom body = Dom::Object();
    operation.toDom(body);
    const std::vector<uint8_t> daz = operation.geometry().SaveToDaz();
    std::lock_guard<std::recursive_mutex> lock(db->StoreLock());
    const fdo::Database& w = db->WriterConnection();
    if (!w.HasTable(L"kvon_terrain_operation"))
        return false;
    return w.Exec("UPDATE kvon_terrain_operation SET kind = ?, min_x = ?, min_y = ?, max_x = ?, max_y = ?,"
                  " geometry = ?, body = ? WHERE name = ?",
                  {static_cast<int>(operation.kind()), box.min.x, box.min.y, box.max.x, box.max.y,
                   QByteArray(reinterpret_cast<const char*>(daz.data()), int(daz.size())), body.ToJson(), name})
           && w.Changes() > 0;
}

std::vector<std::wstring> TerrainAPI::operationNames(const OperationFilter& filter) const
{
    std::vector<std::wstring> names;
    std::vector<TerrainRow> rows;
    Database* db = d->model();
    if (db && TerrainOperationTable::Read(*db, BBox2d(), rows))
        for (const TerrainRow& row : rows)
            if (terrainMatches(filter, row))
                names.push_back(row.name);
    return names;
}

std::shared_ptr<TerrainOperation> TerrainAPI::queryOperation(const std::wstring& name) const
{
    std::vector<TerrainRow> rows;
    Database* db = d->model();
    if (db && TerrainOperationTable::Read(*db, BBox2d(), rows))
        for (const TerrainRow& row : rows)
            if (row.name == name)
                return std::const_pointer_cast<TerrainOperation>(row.operation());
    return nullptr;
}

std::shared_ptr<ITerrainOperationFootprintProvider> TerrainAPI::createFootprintProvider(
    const ClassFeatureID& owner) const
{
    Database* db = d->model();
    return db ? std::make_shared<TerrainFootprintProvider>(db, owner) : nullptr;
}

std::shared_ptr<ITerrainOperationDaylightProvider> TerrainAPI::createDaylightProvider(
    const ClassFeatureID& owner) const
{
    Database* db = d->model();
    return db ? std::make_shared<TerrainDaylightProvider>(db, owner) : nullptr;
}

std::optional<BBox2d> TerrainAPI::getTerrainOperationExtents(const OperationFilter& filter) const
{
    std::vector<TerrainRow> rows;
    Database* db = d->model();
    if (!db || !TerrainOperationTable::Read(*db, BBox2d(), rows))
        return std::nullopt;
    BBox2d extent;
    for (const TerrainRow& row : rows)
        if (terrainMatches(filter, row))
            extent.extend(row.box);
    return extent;
}

bool TerrainAPI::removeOperations(const OperationFilter& filter)
{
    Database* db = d->model();
    std::vector<TerrainRow> rows;
    if (!db || !TerrainOperationTable::Read(*db, BBox2d(), rows))
        return false;
    std::vector<int64_t> doomed;
    for (const TerrainRow& row : rows)
        if (terrainMatches(filter, row))
            doomed.push_back(row.id);
    if (doomed.empty())
        return true;
    if (db->IsReadOnly())
        return false;
    std::lock_guard<std::recursive_mutex> lock(db->StoreLock());
    const fdo::Database& w = db->WriterConnection();
    for (int64_t id : doomed)
        if (!w.Exec("DELETE FROM kvon_terrain_operation WHERE id = ?", {static_cast<long long>(id)}))
            return false;
    return true;
}

} // namespace kvon
