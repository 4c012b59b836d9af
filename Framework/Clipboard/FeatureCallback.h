#pragma once

// The per-row callbacks of a clipboard document read: one measures the
// extent of the copied features, the other pastes each row into a model.

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_FeatureStore/Row.h>
#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Vec.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

class Database;
class DatabaseTable;
class SRSTransform;
class TileMeshGenerator;

// Widens its extent by each row's geometry, in the document's coordinates.
class ExtractExtentReaderCallback {
public:
    ExtractExtentReaderCallback();
    virtual ~ExtractExtentReaderCallback();

    // True when the row was handled.
    virtual bool Feature(const fdo::Row& row);
    // The heights of the ground each of the rows to come stood on where it
    // was copied (in their order; NaN where none was known).
    virtual void setSourceGround(std::vector<double> ground);
    const BBox2d* extent() const { return &m_extent; }

protected:
    void widen(const BBox2d& box);

private:
    BBox2d m_extent;
};

// Pastes rows of one class into the target database: columns matched by
// name, geometry moved from the clipboard extent's centre to the insertion
// point (both in longitude and latitude), new GUIDs. A feature whose source
// ground is known is raised or lowered by the difference between that ground
// and the target's ground where it lands (3-D vertices and a roof height
// above sea level), so that it stands on the ground there. A design road's
// definition moves its stored geometry along (reference point, profile) and
// its road rows follow its new GUID.
class FeatureCallback : public ExtractExtentReaderCallback {
public:
    FeatureCallback(ClassID classId, const Vec2d& insertPoint, const BBox2d& extent, const std::wstring& srsCode,
                    const fdo::TableDef* documentTable, std::map<std::wstring, std::wstring>* guidMap,
                    std::vector<ClassFeatureID>* insertedIds, const Database* db);
    ~FeatureCallback() override;

    bool Feature(const fdo::Row& row) override;
    void setSourceGround(std::vector<double> ground) override;

private:
    // The vertical move that sets the row landing over `landed` (model
    // coordinates) on the target's ground; 0 when either ground is unknown.
    double groundShift(const BBox2d& landed) const;
    // A point of the document moved as the paste moves it, in model coordinates.
    Vec2d movedPoint(Vec2d point) const;

    const Database* m_db;
    std::unique_ptr<DatabaseTable> m_table;
    ClassID m_classId;
    ClassType m_classType = -1;
    Vec2d m_insertPoint;
    Vec2d m_sourceCentre;
    std::map<std::wstring, std::wstring>* m_guidMap;
    std::vector<ClassFeatureID>* m_insertedIds;
    std::vector<int> m_columnMap;
    std::shared_ptr<SRSTransform> m_toModel;
    std::shared_ptr<SRSTransform> m_toGeographic;
    std::shared_ptr<const TileMeshGenerator> m_terrain; // the target's ground, when shown
    std::vector<double> m_sourceGround;
    size_t m_row = 0; // the rows seen so far
};

// Fills `columnMap` with, for each target column, the index of the document
// column of that name or -1; true when both tables have the same columns.
bool ValidateTableDefs(const fdo::TableDef& documentTable, const fdo::TableDef& targetTable,
                       std::vector<int>& columnMap);

} // namespace kvon
