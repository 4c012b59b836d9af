#include "TerrainAPI.h"

#include <Oriv_Data/Database.h>
#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_FeatureStore/DbHandle.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Tin/TerrainOperation.h>

#include <QUuid>

#include <mutex>

namespace kvon {

namespace {
std::mutex s_terrainMutex;
TerrainAPI::CurrentModel s_terrainCurrent;

// One row per operation. Its rows join the model's undo journal, so an
// operation goes and comes back with the edit that filed it.
const char* const kTerrainCreateTable = "CREATE TABLE IF NOT EXISTS kvon_terrain_operation("
                                        "id INTEGER PRIMARY KEY AUTOINCREMENT,"
                                        " name TEXT NOT NULL UNIQUE,"
                                        " owner_class INTEGER NOT NULL,"
                                        " owner_feature INTEGER NOT NULL,"
                                        " owner_part INTEGER NOT NULL,"
                                        " kind INTEGER NOT NULL,"
                                        " priority INTEGER NOT NULL,"
                                        " min_x REAL, min_y REAL, max_x REAL, max_y REAL,"
                                        " geometry BLOB NOT NULL,"
                                        " body TEXT NOT NULL,"
                                        " text1 TEXT NOT NULL, text2 TEXT NOT NULL, text3 TEXT NOT NULL)";

struct TerrainRow {
    int64_t id = 0;
    std::wstring name;
    ObjectInfo owner;
    int kind = 0;
    BBox2d box;
    QByteArray geometry;
    std::string body;
};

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

// The operations whose area meets `area` (all with an empty one), in the
// order they apply. False when the model cannot be read.
bool terrainReadRows(const Database& db, const BBox2d& area, std::vector<TerrainRow>& rows)
{
    rows.clear();
    fdo::DbHandle reader = db.GetPooledConnection();
    if (!reader)
        return false;
    if (!reader->HasTable(L"kvon_terrain_operation"))
        return true;
    std::string sql = "SELECT id, name, owner_class, owner_feature, owner_part, kind, min_x, min_y, max_x, max_y,"
                      " geometry, body FROM kvon_terrain_operation";
    const bool narrowed = !area.isEmpty();
    if (narrowed)
        sql += " WHERE min_x <= ? AND max_x >= ? AND min_y <= ? AND max_y >= ?";
    sql += " ORDER BY priority, id";
    fdo::Statement st = reader->Prepare(sql);
    if (!st.isValid())
        return false;
    if (narrowed)
        st.bindAll({area.max.x, area.min.x, area.max.y, area.min.y});
    while (st.step()) {
        TerrainRow row;
        row.id = st.int64(0);
        row.name = st.text(1);
        row.owner = ObjectInfo(static_cast<ClassID>(st.int64(2)), st.int64(3), st.int64(4));
        row.kind = static_cast<int>(st.int64(5));
        row.box = BBox2d(Vec2d(st.value(6).AsReal(), st.value(7).AsReal()),
                         Vec2d(st.value(8).AsReal(), st.value(9).AsReal()));
        row.geometry = st.value(10).AsBlob();
        row.body = st.value(11).AsUtf8();
        rows.push_back(std::move(row));
    }
    return !st.failed();
}

std::shared_ptr<TerrainOperation> terrainMakeOperation(const TerrainRow& row)
{
    GeometryBuffer geometry;
    if (!geometry.LoadFromDaz(row.geometry.constData(), size_t(row.geometry.size())))
        return nullptr;
    bool ok = false;
    const Dom body = Dom::FromJson(row.body, &ok);
    return ok ? TerrainOperation::Create(row.kind, geometry, body) : nullptr;
}

} // namespace

struct TerrainAPI::Impl {
    bool bound = false; // to `db`, not to the current model
    Database* db = nullptr;

    Database* model() const { return bound ? db : TerrainAPI::getCurrentDb(); }

    // The ground of the model last asked about, read once.
    mutable int64_t groundOf = 0;
    mutable std::unique_ptr<TileMeshGenerator> ground;

    const TileMeshGenerator& groundFor(Database* db) const
    {
        if (!ground || groundOf != db->Id()) {
            ground = std::make_unique<TileMeshGenerator>(db, 0);
            groundOf = db->Id();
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
            if (g.terrainElevation(points[i].x, points[i].y, z)) {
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
        if (!terrainReadRows(*db, area, rows))
            return false;
        for (const TerrainRow& row : rows) {
            const std::shared_ptr<TerrainOperation> op = terrainMakeOperation(row);
            if (!op)
                continue;
            for (size_t i = 0; i < points.size(); ++i) {
                if (!row.box.contains(Vec2d(points[i].x, points[i].y)))
                    continue;
                bool h = has[i];
                op->apply(points[i].x, points[i].y, h, points[i].z);
                has[i] = h;
            }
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
    if (!w.HasTable(L"kvon_terrain_operation") && !(w.Exec(kTerrainCreateTable) && db->WatchJournalTables()))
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

std::vector<std::wstring> TerrainAPI::operationNames(const OperationFilter& filter) const
{
    std::vector<std::wstring> names;
    std::vector<TerrainRow> rows;
    Database* db = d->model();
    if (db && terrainReadRows(*db, BBox2d(), rows))
        for (const TerrainRow& row : rows)
            if (terrainMatches(filter, row))
                names.push_back(row.name);
    return names;
}

std::optional<BBox2d> TerrainAPI::getTerrainOperationExtents(const OperationFilter& filter) const
{
    std::vector<TerrainRow> rows;
    Database* db = d->model();
    if (!db || !terrainReadRows(*db, BBox2d(), rows))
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
    if (!db || !terrainReadRows(*db, BBox2d(), rows))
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
