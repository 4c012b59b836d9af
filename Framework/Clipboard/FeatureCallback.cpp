/*
 * Takes copied rows one at a time, either to measure the area they cover or to insert them at a
 * new place. For an insert, coordinates go from the source system to longitude and latitude, are
 * shifted there from the source centre to the insert point, and go on to the model's system;
 * heights then follow the difference in ground level. GUIDs are replaced through a map supplied by
 * the caller, which keeps parents and children linked whichever is read first. Source ground
 * heights are matched to rows by position, so they must be set before the first row arrives.
 */
#include "FeatureCallback.h"

#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryGround.h>

#include <Oriv_Data/Building.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/Markup.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <cmath>
#include <functional>

namespace kvon {

namespace {

// False for a null or empty blob and for bytes that do not load; the callers then fall back on the
// extent columns.
bool readGeometry(const fdo::Row& row, GeometryBuffer& geometry)
{
    const fdo::Value& blob = row.Get(DatabaseTable::_Geometry());
    if (blob.IsNull())
        return false;
    const QByteArray bytes = blob.AsBlob();
    geometry.Reset(1, false);
    return !bytes.isEmpty() && geometry.LoadFromDaz(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// The GUID that stands for `oldGuid` in this paste, made on first use.
std::wstring mappedGuid(std::map<std::wstring, std::wstring>& guidMap, const std::wstring& oldGuid)
{
    std::wstring& mapped = guidMap[oldGuid];
    if (mapped.empty())
        mapped = StringUtils::CreateGuid();
    return mapped;
}

// The extent columns of a row, for features kept as a box without geometry.
BBox2d storedExtent(const fdo::Row& row)
{
    const fdo::Value& minX = row.Get(DatabaseTable::_MinX());
    const fdo::Value& minY = row.Get(DatabaseTable::_MinY());
    const fdo::Value& maxX = row.Get(DatabaseTable::_MaxX());
    const fdo::Value& maxY = row.Get(DatabaseTable::_MaxY());
    // One missing side makes the whole box unusable, and the callers recognise the empty box
    // returned here with isValid.
    if (minX.IsNull() || minY.IsNull() || maxX.IsNull() || maxY.IsNull())
        return BBox2d();
    return BBox2d(Vec2d(minX.AsReal(), minY.AsReal()), Vec2d(maxX.AsReal(), maxY.AsReal()));
}

// A design road's stored geometry made the copy's own: its GUID, its
// reference point (from which its PIs are measured) moved by `move`, and its
// profile raised by `rise`. False when the text is no stored geometry.
bool clipboardMovedDesignGeometry(const std::string& json, const std::wstring& guid,
                                  const std::function<Vec2d(Vec2d)>& move, double rise, std::string& out)
{
    bool ok = false;
    Dom stored = Dom::FromJson(json, &ok);
    if (!ok || !stored.isObject() || !stored["ReferencePoint"].isArray() || stored["ReferencePoint"].size() != 3)
        return false;
    Dom& reference = stored["ReferencePoint"];
    // A coordinate that is not a number reads as NaN and is caught by the finite test below, as is
    // a move that fails to give a finite point.
    const Vec2d moved = move(Vec2d(reference[0].asDouble(NAN), reference[1].asDouble(NAN)));
    const double z = reference[2].asDouble(NAN) + rise;
    if (!std::isfinite(moved.x) || !std::isfinite(moved.y) || !std::isfinite(z))
        return false;
    reference[0] = moved.x;
    reference[1] = moved.y;
    reference[2] = z;
    stored["Guid"] = QString::fromStdWString(guid).toStdString();
    // With a rise of 12.5, an elevation of 100 becomes 112.5. Entries without a numeric elevation
    // are left as they are.
    if (rise != 0.0 && stored.has("Profile") && stored["Profile"].isArray())
        for (size_t i = 0; i < stored["Profile"].size(); ++i) {
            Dom& pvi = stored["Profile"][i];
            if (pvi.isObject() && pvi.has("Elevation") && pvi["Elevation"].isNumber())
                pvi["Elevation"] = pvi["Elevation"].asDouble() + rise;
        }
    out = stored.ToJson();
    return true;
}

} // namespace

ExtractExtentReaderCallback::ExtractExtentReaderCallback() = default;
ExtractExtentReaderCallback::~ExtractExtentReaderCallback() = default;

bool ExtractExtentReaderCallback::Feature(const fdo::Row& row)
{
    GeometryBuffer geometry;
    // The column is looked for first, because a table may have no geometry at all. A row with
    // neither geometry nor a stored box adds nothing to the extent but still returns true.
    if (row.Def().IndexOf(DatabaseTable::_Geometry()) >= 0 && readGeometry(row, geometry))
        widen(geometry.GetBBox2d());
    else
        widen(storedExtent(row));
    return true;
}

// Measuring an extent needs no heights, so they are dropped.
void ExtractExtentReaderCallback::setSourceGround(std::vector<double>) {}

void ExtractExtentReaderCallback::widen(const BBox2d& box)
{
    if (box.isValid())
        m_extent.extend(box);
}

// The map gets one entry per target column, in target order: the column's index in the document's
// table, or -1. For target columns ID, A, B and document columns ID, B, A it holds 0, 2, 1. A
// different order is no mismatch. The map is complete even when the result is false.
bool ValidateTableDefs(const fdo::TableDef& documentTable, const fdo::TableDef& targetTable,
                       std::vector<int>& columnMap)
{
    columnMap.clear();
    bool missing = false;
    for (const fdo::ColumnDef& column : targetTable.Columns()) {
        const int index = documentTable.IndexOf(column.Name);
        columnMap.push_back(index);
        if (index < 0) {
            missing = true;
            KVON_LOG(Log::Warning, L"kvon::ValidateTableDefs: C&P of " << documentTable.Name() << L": The column "
                                                                        << column.Name
                                                                        << L" does not exist on source table");
        }
    }
    // When no target column is missing and the counts agree, both tables name the same columns,
    // and the search for surplus document columns can be skipped.
    if (!missing && documentTable.ColumnCount() == targetTable.ColumnCount())
        return true;
    for (const fdo::ColumnDef& column : documentTable.Columns()) {
        if (targetTable.IndexOf(column.Name) < 0) {
            missing = true;
            KVON_LOG(Log::Warning, L"kvon::ValidateTableDefs: C&P of " << documentTable.Name() << L": The column "
                                                                        << column.Name
                                                                        << L" does not exist on current schema");
        }
    }
    return !missing;
}

// The GUID map and the list of inserted ids are kept as pointers and written to by Feature, so
// both must outlive this object.
FeatureCallback::FeatureCallback(ClassID classId, const Vec2d& insertPoint, const BBox2d& extent,
                                 const std::wstring& srsCode, const fdo::TableDef* documentTable,
                                 std::map<std::wstring, std::wstring>* guidMap,
                                 std::vector<ClassFeatureID>* insertedIds, const Database* db)
    : m_db(db), m_classId(classId), m_insertPoint(insertPoint), m_sourceCentre(extent.center()),
      m_guidMap(guidMap), m_insertedIds(insertedIds)
{
    // Without a class or a database, the table and the column map stay empty, and Feature then
    // refuses each row.
    if (m_classId != -1 && db) {
        m_table = std::make_unique<DatabaseTable>(db, m_classId);
        m_classType = db->GetClassType(m_classId);
        const std::shared_ptr<const fdo::TableDef> target = db->GetTableDef(m_classId);
        // The result is not needed here: a column the document lacks is not set on the new row,
        // and a surplus one is not copied.
        if (documentTable && target)
            ValidateTableDefs(*documentTable, *target, m_columnMap);
    }
    const std::shared_ptr<SRSCoordSys> ll84 = SRSCoordSys::LL84();
    // Two transforms instead of one, because the shift to the insert point is made between them,
    // in longitude and latitude. Either may be null, and coordinates then pass that step
    // unchanged.
    m_toGeographic = SRSTransform::Create(SRSCoordSys::Create(srsCode), ll84);
    if (db)
        m_toModel = SRSTransform::Create(ll84, db->GetCoordinateSystem());
    // The elevation grid is the ground itself: it keeps its heights.
    if (m_classType != ClassType_TerrainSurface)
        m_terrain = DesignGeometryGround::TerrainOfActiveView(db);
}

FeatureCallback::~FeatureCallback() = default;

void FeatureCallback::setSourceGround(std::vector<double> ground)
{
    // One height per row, in the order in which Feature receives the rows. A row beyond the end of
    // the list, or with a height that is not finite, is not raised.
    m_sourceGround = std::move(ground);
}

double FeatureCallback::groundShift(const BBox2d& landed) const
{
    // Feature counts the current row before it calls this, so the count less one is the row's
    // index.
    const size_t row = m_row - 1;
    if (!m_terrain || !landed.isValid() || row >= m_sourceGround.size() || !std::isfinite(m_sourceGround[row]))
        return 0.0;
    const Vec2d centre = landed.center();
    const double target = m_terrain->groundElevation(centre.x, centre.y);
    // A source ground of 120 and a ground of 135 under the centre of the landed box give a rise of
    // 15. Where the terrain has no finite height, the feature keeps its own.
    return std::isfinite(target) ? target - m_sourceGround[row] : 0.0;
}

Vec2d FeatureCallback::movedPoint(Vec2d point) const
{
    if (m_toGeographic)
        m_toGeographic->Transform(point);
    // With the source centre at 10.0 and the insert point at 10.5, a point at 10.2 lands at 10.7,
    // so the pasted features keep their layout. The insert point and the source extent must
    // therefore be in longitude and latitude as well.
    point.x += m_insertPoint.x - m_sourceCentre.x;
    point.y += m_insertPoint.y - m_sourceCentre.y;
    if (m_toModel)
        m_toModel->Transform(point);
    return point;
}

bool FeatureCallback::Feature(const fdo::Row& row)
{
    // Counted before the first return, so that a refused row still uses up its place and later
    // rows stay matched with their source ground.
    ++m_row;
    if (m_classId == -1 || m_columnMap.empty() || !m_table)
        return false;
    const fdo::TableDef& target = *m_table->getTableDef();

    GeometryBuffer geometry;
    const bool hasGeometry = readGeometry(row, geometry);
    if (hasGeometry && m_toGeographic)
        m_toGeographic->Transform(geometry);

    // Columns the document lacks are not set below and could otherwise carry over a value from the
    // row before.
    m_table->clearPending();
    for (int column = 0; column < target.ColumnCount(); ++column) {
        const int source = m_columnMap[static_cast<size_t>(column)];
        const std::wstring& name = target[column].Name;
        // The store numbers new rows itself; geometry and extent move below.
        if (source < 0 || name == DatabaseTable::_ID() || name == DatabaseTable::_Geometry() ||
            name == DatabaseTable::_MinX() || name == DatabaseTable::_MinY() || name == DatabaseTable::_MaxX() ||
            name == DatabaseTable::_MaxY())
            continue;
        m_table->set(name, row.Get(source));
    }

    const bool componentRoad = m_classType == ClassType_ComponentRoad;
    const bool definition = m_classType == ClassType_ConstrainedDefinition;
    // A child follows its parent's new GUID: a markup's, or a design road's
    // row its definition's.
    bool child = false;
    const bool hasParentTable = target.IndexOf(CityObject::_ParentTable()) >= 0;
    if (!componentRoad && !definition && hasParentTable && !row.Get(CityObject::_ParentTable()).IsNull()) {
        const std::wstring parentTable = row.Get(CityObject::_ParentTable()).AsString();
        // A row with a parent in another table keeps its parent GUID as copied.
        child = parentTable == Markup::DbTableName() || parentTable == ConstrainedDefinition::DbTableName();
    }

    double rise = 0.0;
    if (hasGeometry) {
        const double dx = m_insertPoint.x - m_sourceCentre.x;
        const double dy = m_insertPoint.y - m_sourceCentre.y;
        // The same offset as in movedPoint, so that a definition's reference point and the road
        // geometry pasted with it move alike.
        for (size_t i = 0; i < geometry.point_count(); ++i) {
            Vec3d p = geometry.GetPoint(i);
            p.x += dx;
            p.y += dy;
            geometry.SetPoint(i, p);
        }
        if (m_toModel)
            m_toModel->Transform(geometry);
        // Measured only after the transform, because the terrain is asked in the model's
        // coordinates.
        rise = groundShift(geometry.GetBBox2d());
        // A geometry without heights is not lifted, but the rise still counts for the roof height
        // and the design profile below.
        if (rise != 0.0 && geometry.Is3D())
            for (size_t i = 0; i < geometry.point_count(); ++i)
                geometry.SetPoint(i, geometry.GetPoint(i) + Vec3d(0.0, 0.0, rise));
        m_table->setGeometryBuffer(geometry);
        widen(geometry.GetBBox2d());
    } else if (const BBox2d box = storedExtent(row); box.isValid()) {
        // Corners move as points: a box of a transformed box would grow.
        Vec2d corners[2] = {movedPoint(box.min), movedPoint(box.max)};
        BBox2d moved;
        // Extending by each corner gives a proper minimum and maximum even if the transforms
        // swapped their order.
        moved.extend(corners[0]);
        moved.extend(corners[1]);
        m_table->setExtent(moved);
        widen(moved);
        rise = groundShift(moved);
    }
    // A roof given above sea level rises with its footprint's ground.
    if (rise != 0.0 && target.IndexOf(Building::_RoofHeight()) >= 0
        && target.IndexOf(Building::_RoofHeightAbsolute()) >= 0 && !m_table->isNull(Building::_RoofHeight())
        && !m_table->isNull(Building::_RoofHeightAbsolute()) && m_table->get(Building::_RoofHeightAbsolute()).AsBool())
        m_table->set(Building::_RoofHeight(), fdo::Value(m_table->get(Building::_RoofHeight()).AsReal() + rise));

    if (componentRoad) {
        // A component road changes only its own GUID here.
        m_table->setGuid(mappedGuid(*m_guidMap, row.Get(DatabaseTable::_Guid()).AsString()));
    } else if (definition) {
        // Its rows name it by GUID, and it names its road by the road's.
        const std::wstring oldGuid = row.Get(DatabaseTable::_Guid()).AsString();
        // A row without a GUID gets a fresh one outside the map, where the empty key would give
        // the same GUID to each such row.
        const std::wstring guid = oldGuid.empty() ? StringUtils::CreateGuid() : mappedGuid(*m_guidMap, oldGuid);
        m_table->setGuid(guid);
        const fdo::Value asset = row.Get(ConstrainedDefinition::_DefaultAssetGuid());
        // The road's own row asks the map for the same old GUID, so both sides arrive at the same
        // new one in whichever order they are read.
        if (target.IndexOf(ConstrainedDefinition::_DefaultAssetGuid()) >= 0 && !asset.IsNull()
            && !asset.AsString().empty())
            m_table->set(ConstrainedDefinition::_DefaultAssetGuid(), fdo::Value(mappedGuid(*m_guidMap, asset.AsString())));
        std::string moved;
        const fdo::Value stored = row.Get(ConstrainedDefinition::_DesignGeometry());
        const auto move = [this](Vec2d point) { return movedPoint(point); };
        // Decided before the insert, so a design that cannot be moved adds no row to the table.
        if (target.IndexOf(ConstrainedDefinition::_DesignGeometry()) < 0 || stored.IsNull()
            || !clipboardMovedDesignGeometry(stored.AsUtf8(), guid, move, rise, moved)) {
            KVON_LOG(Log::Warning, L"kvon::FeatureCallback::Feature: a design without a readable geometry is not pasted");
            return false;
        }
        m_table->set(ConstrainedDefinition::_DesignGeometry(), fdo::Value::FromUtf8(moved));
    } else {
        if (child)
            m_table->set(CityObject::_ParentGuid(),
                         fdo::Value(mappedGuid(*m_guidMap, row.Get(CityObject::_ParentGuid()).AsString())));
        // Every new GUID is remembered, so a markup child read before or
        // after its parent still finds the parent's new GUID.
        const std::wstring oldGuid = row.Get(DatabaseTable::_Guid()).AsString();
        m_table->setGuid(oldGuid.empty() ? StringUtils::CreateGuid() : mappedGuid(*m_guidMap, oldGuid));
        // The copy is a feature of its own and must not pass for the external record its original
        // came from, so both identifiers are cleared where the table has them.
        if (target.IndexOf(CityObject::_ExternalID()) >= 0)
            m_table->set(CityObject::_ExternalID(), fdo::Value::Null());
        if (target.IndexOf(CityObject::_DataSourceID()) >= 0)
            m_table->set(CityObject::_DataSourceID(), fdo::Value::Null());
    }

    const int64_t id = m_table->insert();
    if (id < 0) {
        KVON_LOG(Log::Error, L"kvon::FeatureCallback::Feature: Pasting of feature has failed");
        return false;
    }
    // Only rows that went in are listed, so the later steps of a paste do not meet an id that was
    // never stored.
    m_insertedIds->push_back(ClassFeatureID(m_classId, id));
    return true;
}

} // namespace kvon
