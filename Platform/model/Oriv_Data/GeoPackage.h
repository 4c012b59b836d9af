#pragma once

// The model database seen as a GeoPackage: the metadata tables that let GIS
// programs open a model file read-only with every feature class as a layer
// (application id "GPKG", gpkg_spatial_ref_sys with the model's coordinate
// system, gpkg_contents, gpkg_geometry_columns, gpkg_extensions), and the
// R*Tree spatial index of each class ("rtree_<class>_Geometry"), kept by the
// standard GeoPackage triggers from the Geometry column.
//
// The index is derived data: the undo journal records only the class tables,
// and undo and redo rewrite rows through ordinary statements, so the
// triggers keep the index in step. The triggers call the geometry functions
// that every store connection registers (Oriv_FeatureStore/GeometryFunctions.h).

#include <QString>

#include <cstdint>
#include <string>

namespace fdo {
class Database;
class TableDef;
}

namespace kvon {

class GeoPackage {
public:
    static constexpr int32_t ApplicationId = 0x47504B47; // "GPKG"
    static constexpr int32_t UserVersion = 10300;        // GeoPackage 1.3.0

    // The srs_id of a coordinate system code: the EPSG number where there is
    // one (LL84 is 4326), -1 for arbitrary (local) systems, else 100000.
    static int32_t SrsIdForCode(const std::wstring& csCode);

    // Inside the caller's transaction on a new model: the metadata tables,
    // the standard reference systems and the model's one.
    static bool CreateTables(const fdo::Database& w, const std::wstring& csCode);
    // Whether the file has the metadata tables (an upgraded or new model).
    static bool HasTables(const fdo::Database& db);
    // Inside the caller's transaction: registers the new class table as a
    // feature layer with its spatial index and triggers. Does nothing (and
    // succeeds) on a model without the metadata tables: its upgrade adds all
    // classes at once.
    static bool AddClass(const fdo::Database& w, const std::wstring& table, const std::wstring& csCode);

    static std::wstring RTreeName(const std::wstring& table);
    // Names the class's index in its table definition when the file has it,
    // so spatial filters go through it. Always true.
    static bool DescribeSpatialIndex(const fdo::Database& db, fdo::TableDef& def);
    // The same when the caller has read which tables the file has.
    static void DescribeSpatialIndex(fdo::TableDef& def, bool hasRTree);
    static bool HasRTree(const fdo::Database& db, const std::wstring& table);
    // The srs_id the class's layer is declared in; `fallback` when unknown.
    static int32_t SrsIdOfTable(const fdo::Database& db, const std::wstring& table, int32_t fallback = 0);

    // Sets the class's layer geometry type (the one type its rows hold, else
    // GEOMETRY; the column's declaration follows) and its z flag (1 when every geometry has z, 0 when none has,
    // else optional) from the rows: a snapshot, which rows written later do
    // not change. The layer's extent in gpkg_contents stays unset, so GIS
    // programs take it from the index (rounded outwards to 32-bit floats)
    // and it is never stale.
    static bool UpdateLayerInfo(const fdo::Database& w, const std::wstring& table);
    // Whether every class's geometry column is declared with its layer's
    // geometry type name (false on a model made before, or without the tables).
    static bool GeometryColumnsDeclared(const fdo::Database& db);

    // Upgrades a closed model file in place: adds what is missing of the
    // metadata, the indexes and triggers of every class, fills the indexes
    // from the rows and sets the current schema version. Rows (and their
    // extents) are left as they are. One transaction: all or nothing.
    static bool UpgradeModel(const std::wstring& dbPath, QString* error);
};

} // namespace kvon
