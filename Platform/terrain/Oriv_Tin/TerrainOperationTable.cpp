/*
 * Turns rows of the model's operation table into terrain operations and runs them over single
 * points. Read fetches the rows in the order they apply, StoredTerrainOperation::operation
 * rebuilds one from its blob and JSON, and TerrainOperationList keeps the rebuilt ones beside
 * their boxes. The row order is carried unchanged through the list and its subsets, because apply
 * hands each operation the terrain left by the one before.
 */
#include "TerrainOperationTable.h"

#include "TerrainOperation.h"

#include <Oriv_Data/Database.h>
#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_FeatureStore/DbHandle.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <cmath>

namespace kvon {

const char* const TerrainOperationTable::Name = "kvon_terrain_operation";

const char* TerrainOperationTable::CreateSql()
{
    // Its rows join the model's undo journal, so an operation goes and
    // comes back with the edit that filed it.
    return "CREATE TABLE IF NOT EXISTS kvon_terrain_operation("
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
}

bool TerrainOperationTable::Read(const Database& db, const BBox2d& area, std::vector<StoredTerrainOperation>& rows)
{
    rows.clear();
    fdo::DbHandle reader = db.GetPooledConnection();
    if (!reader)
        return false;
    // No table counts as success with no rows, whereas a missing connection returns false; rows is
    // cleared beforehand, so neither case leaves old entries behind.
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
    // The values follow the order of the four placeholders, each row limit being held against the
    // opposite side of the area. For an area from x 0 to 10, a row spanning 8 to 20 passes, since
    // 8 <= 10 and 20 >= 0; one starting at 11 fails.
    if (narrowed)
        st.bindAll({area.max.x, area.min.x, area.max.y, area.min.y});
    while (st.step()) {
        StoredTerrainOperation row;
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
    // The loop also ends when a step fails, so the rows gathered by then may be incomplete and
    // only this result tells.
    return !st.failed();
}

std::shared_ptr<const TerrainOperation> StoredTerrainOperation::operation() const
{
    GeometryBuffer g;
    if (!g.LoadFromDaz(geometry.constData(), size_t(geometry.size())))
        return nullptr;
    bool ok = false;
    const Dom parameters = Dom::FromJson(body, &ok);
    return ok ? TerrainOperation::Create(kind, g, parameters) : nullptr;
}

bool StoredTerrainOperation::sameAs(const StoredTerrainOperation& other) const
{
    // Name and owner are left out, so two rows that differ only there count as the same.
    return id == other.id && kind == other.kind && box == other.box && geometry == other.geometry
           && body == other.body;
}

TerrainOperationList::TerrainOperationList(const std::vector<StoredTerrainOperation>& rows)
{
    for (const StoredTerrainOperation& row : rows)
        if (!row.box.isEmpty())
            if (std::shared_ptr<const TerrainOperation> op = row.operation())
                m_items.push_back(Item{row.box, std::move(op)});
}

TerrainOperationList TerrainOperationList::meeting(const BBox2d& box) const
{
    TerrainOperationList list;
    for (const Item& item : m_items)
        if (item.box.intersects(box))
            list.m_items.push_back(item);
    return list;
}

std::vector<const GeometryBuffer*> TerrainOperationList::cutOutFootprints(const BBox2d& box) const
{
    // The pointers lead into operations held by shared pointer and stay valid only while this
    // list, or another holder, keeps those operations.
    std::vector<const GeometryBuffer*> out;
    for (const Item& item : m_items)
        if (item.operation->kind() == TerrainOperation::CutOutKind && item.box.intersects(box))
            out.push_back(&item.operation->geometry());
    return out;
}

void TerrainOperationList::apply(double x, double y, bool& has, double& z) const
{
    const Vec2d p(x, y);
    for (const Item& item : m_items)
        if (item.box.contains(p)) {
            // A footprint read from the model may hold no finite height:
            // such an operation leaves the terrain as it found it.
            bool h = has;
            double shaped = z;
            item.operation->apply(x, y, h, shaped);
            // With h false the point has no terrain left, so the height is not checked. A NaN with
            // h true is dropped, and the next operation starts from the earlier has and z.
            if (!h || std::isfinite(shaped)) {
                has = h;
                z = shaped;
            }
        }
}

} // namespace kvon
