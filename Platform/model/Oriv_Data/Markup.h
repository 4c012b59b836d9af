#pragma once

// The markups of a model: the sketched geometry from which features of an
// asset class are made. Each row keeps the class number of the features it
// makes; those features point back to it through their parent table (the
// markup table's name) and parent GUID.

#include <Oriv_Data/SpatialObject.h>

#include <Oriv_FeatureStore/ColumnDef.h>

#include <vector>

namespace kvon {

class Markup : public SpatialObject {
public:
    // Over the database's markup class.
    explicit Markup(const Database* db);

    // The table (class) name of markups.
    static const std::wstring& DbTableName();
    // Its class number in that database; -1 when the database has none.
    static ClassID DbClassID(const Database* db);

    // The class number of the features the markup makes.
    static const std::wstring& _AssetClassID();
    // The style the markup was drawn with.
    static const std::wstring& _StyleName();
    // The columns of the markup class beyond the base ones, for
    // Database::AddClass.
    static std::vector<fdo::ColumnDef> Columns();

    // Of the current row; -1 when null, missing or not a class number.
    ClassID getAssetClassID() const;
    // The instance spacing of the current row (CityFeature::_Spacing); 0
    // when null or when the class has no such column (older models).
    double getSpacing() const;
    void setSpacing(double spacing);
    bool hasSpacing() const;
};

} // namespace kvon
