#pragma once

// The rows of one feature class. Reads run on a pooled connection of the
// calling thread; writes go through the database's writer connection under
// its store lock, so they become part of the next undo step.
//
// Cursor model: queryID / querySequential + readNext position on a current
// row; get() reads it. set() changes the pending values; insert() adds a new
// row from them, update() writes them to the current row. A table object is
// used by one thread at a time.
//
// Every class table has the columns ID, Guid, Geometry and MinX, MinY, MaxX,
// MaxY (the 2-D extent, null when the feature has none). In a model stored
// in a geographic system they are read, written and filtered in its metric
// frame (Database::GetMetricFrame); the file keeps them in degrees.

#include <Oriv_Data/ClassTypes.h>

#include <Oriv_FeatureStore/DbHandle.h>
#include <Oriv_FeatureStore/Expression.h>
#include <Oriv_FeatureStore/Row.h>
#include <Oriv_Platform/Math/BBox.h>

#include <QByteArray>

#include <climits>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

class Database;
class GeometryBuffer;

class DatabaseTable {
public:
    DatabaseTable(const Database* db, ClassID classID);
    DatabaseTable(const Database* db, const std::wstring& className);
    virtual ~DatabaseTable();
    DatabaseTable(const DatabaseTable&) = delete;
    DatabaseTable& operator=(const DatabaseTable&) = delete;

    bool isValid() const; // the class exists
    const Database* getDatabase() const { return m_db; }
    const fdo::TableDef* getTableDef() const { return m_def.get(); }

    // ---- Reading ----
    bool queryID(int64_t id); // positions on that row; false: no such row
    // Starts reading the rows that match `filter` (empty: all) ordered by
    // `orderColumn` (empty: by ID). False for an invalid filter or column.
    bool querySequential(const fdo::Expression& filter = {}, const std::wstring& orderColumn = {},
                         bool asc = true);
    bool readNext(); // next row of the query; false at the end
    void endQuery();

    int64_t getID() const; // of the current row; -1 none
    ClassID getClassID() const { return m_classID; }
    ClassFeatureID getClassFeatureID() const { return ClassFeatureID(m_classID, getID()); }
    std::wstring getGuid() const;
    fdo::Row getRow() const; // the current row with pending changes, every column
    fdo::Value get(const std::wstring& column) const; // empty Value: no such column
    bool isNull(const std::wstring& column) const;
    BBox2d getExtent() const; // empty when the row has none
    QByteArray getGeometry() const;
    // The row's geometry read into `out` (LoadFromDaz); false, with `out`
    // emptied, when the row has none or it does not read.
    bool getGeometryBuffer(GeometryBuffer& out) const;

    bool queryIsEmpty(const fdo::Expression& filter = {}) const;
    int64_t queryCount(const fdo::Expression& filter = {}) const; // -1 on error
    // The ids of the rows that match, read from the ID column alone: ordered
    // by `orderColumn` and then by ID, both as `asc` says; by ID ascending
    // without a column. Empty for an invalid filter or an unknown column.
    std::vector<int64_t> queryIDs(const fdo::Expression& filter = {}, const std::wstring& orderColumn = {},
                                  bool asc = true) const;
    BBox2d queryExtent(const fdo::Expression& filter = {}) const; // union; empty when none

    // ---- Writing ----
    void set(const std::wstring& column, const fdo::Value& value); // on the pending row
    void setGuid(const std::wstring& guid) { set(_Guid(), guid); }
    void setExtent(const BBox2d& box); // an empty box clears it
    // A geometry blob (GeoPackage geometry). insert() and update() set the
    // extent from a geometry they write that reads; without one, or with a
    // blob that does not read, the extent stays as set.
    void setGeometry(const QByteArray& blob) { set(_Geometry(), blob); }
    // The buffer in the store's binary form, in the layer's coordinate
    // system id; a buffer without points clears the geometry.
    void setGeometryBuffer(const GeometryBuffer& geometry);
    void clearPending();
    // New row from the pending values (a GUID is made when none was set);
    // returns its id and positions on it, or -1 on failure.
    int64_t insert();
    // Writes the pending values to the current row.
    bool update();
    // Deletes the rows that match (an empty filter deletes every row; an
    // invalid one nothing). False on error.
    bool remove(const fdo::Expression& filter);
    bool removeID(int64_t id);

    // ---- Column names and filters ----
    static const std::wstring& _ID();
    static const std::wstring& _Guid();
    static const std::wstring& _Geometry();
    static const std::wstring& _MinX();
    static const std::wstring& _MinY();
    static const std::wstring& _MaxX();
    static const std::wstring& _MaxY();
    static fdo::Expression CreateFilterByID(int64_t id);
    static fdo::Expression CreateFilterByGuid(const std::wstring& guid);

private:
    bool loadCurrent(fdo::Statement& stmt);
    void extentFromPendingGeometry();
    // The pending values as the file keeps them (a geographic model's
    // geometry and extent out of its metric frame); false when a geometry
    // does not convert, and nothing is to be written.
    bool storedPending(std::map<int, fdo::Value>& stored) const;
    bool ensureReader() const;

    const Database* m_db = nullptr;
    ClassID m_classID = -1;
    std::shared_ptr<const fdo::TableDef> m_def;
    mutable fdo::DbHandle m_reader;
    std::unique_ptr<fdo::Statement> m_query;
    std::unique_ptr<fdo::Row> m_current; // null: no current row
    std::map<int, fdo::Value> m_pending; // column index -> value
    mutable int32_t m_srsId = INT32_MIN;  // of the layer; looked up once
};

} // namespace kvon
