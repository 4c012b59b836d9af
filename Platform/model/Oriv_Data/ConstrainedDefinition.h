#pragma once

// The design record of a component road (ClassType_ConstrainedDefinition): what kind of asset
// it defines (the class name of the asset) and its design standards. The
// road's own features point to it through their parent table and parent
// GUID.
//
// Its design geometry is JSON in the "DesignGeometry" column (the
// design-geometry core reads and writes it); the reference point, the place
// in the model its vertices are measured from, is read from it here.

#include <Oriv_Data/CityObject.h>
#include <Oriv_Platform/Math/Vec.h>

namespace kvon {

class ConstrainedDefinition : public CityObject {
public:
    // Over the database's constrained-definition class.
    explicit ConstrainedDefinition(const Database* db);

    static constexpr ClassType ClassTypeNumber = ClassType_ConstrainedDefinition;

    // The table (class) name of constrained definitions.
    static const std::wstring& DbTableName();
    // Its class number in that database; -1 when the database has none.
    static ClassID DbClassID(const Database* db);

    static const std::wstring& _AssetType();
    static const std::wstring& _DesignStandards();
    static const std::wstring& _DefaultAssetGuid();
    static const std::wstring& _DesignGeometry();

    // Of the current row. The asset type is the class name of the asset the
    // definition makes (empty when null).
    std::wstring getAssetType() const;
    // The current row's reference point; false when the row has no design
    // geometry or it holds no point of three finite numbers.
    bool getReferencePoint(Vec3d& point) const;
};

} // namespace kvon
