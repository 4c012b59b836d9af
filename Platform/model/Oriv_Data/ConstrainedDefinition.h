#pragma once

// The design record of a component road (ClassType_ConstrainedDefinition): what kind of asset
// it defines (the class name of the asset) and its design standards. The
// road's own features point to it through their parent table and parent
// GUID.
//
// Not here yet: the reference point and the design geometry, which are
// stored in the feature store's geometry form.

#include <Oriv_Data/CityObject.h>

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

    // Of the current row. The asset type is the class name of the asset the
    // definition makes (empty when null).
    std::wstring getAssetType() const;
};

} // namespace kvon
