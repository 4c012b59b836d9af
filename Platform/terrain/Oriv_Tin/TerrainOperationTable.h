#pragma once

// The terrain operations a model keeps, one row each in its table
// "kvon_terrain_operation": the terrain library files and removes them, the
// tile generator draws the ground with them. Both read them here, so the
// ground the view draws is the terrain the queries answer.

#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/ObjectInfo.h>

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

class Database;
class GeometryBuffer;
class TerrainOperation;

struct StoredTerrainOperation {
    int64_t id = 0;
    std::wstring name;
    ObjectInfo owner;
    int kind = 0;
    // The plan area the operation can change (TerrainOperation::extent).
    BBox2d box;
    QByteArray geometry; // stored geometry blob
    std::string body;    // JSON parameters

    // The operation rebuilt from the row; null when the row does not
    // describe one (unknown kind, unreadable geometry or body).
    std::shared_ptr<const TerrainOperation> operation() const;
    // Same operation, stored alike.
    bool sameAs(const StoredTerrainOperation& other) const;
};

class TerrainOperationTable {
public:
    static const char* const Name; // "kvon_terrain_operation"
    // Creates the table when the model has none yet.
    static const char* CreateSql();

    // The operations whose area meets `area` (all with an empty box), in
    // the order they apply (priority, then the order of filing). False when
    // the model cannot be read; a model without the table has none.
    static bool Read(const Database& db, const BBox2d& area, std::vector<StoredTerrainOperation>& rows);
};

// Operations rebuilt once and applied to many points, each only where its
// area holds the point.
class TerrainOperationList {
public:
    TerrainOperationList() = default;
    // Rows that describe no operation are left out.
    explicit TerrainOperationList(const std::vector<StoredTerrainOperation>& rows);

    bool empty() const { return m_items.empty(); }
    // Those whose area meets `box`, in the same order.
    TerrainOperationList meeting(const BBox2d& box) const;
    // The terrain at (x, y) after every operation in order, from the
    // terrain before them (`has`: whether there is terrain there).
    void apply(double x, double y, bool& has, double& z) const;
    // The footprints of the cut-outs among them whose area meets `box`.
    std::vector<const GeometryBuffer*> cutOutFootprints(const BBox2d& box) const;

private:
    struct Item {
        BBox2d box;
        std::shared_ptr<const TerrainOperation> operation;
    };
    std::vector<Item> m_items;
};

} // namespace kvon
