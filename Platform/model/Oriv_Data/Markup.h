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
    // How the features round the markup's corners (a corner-curve type of
    // GeometryBuffer::Smooth) and by how much; the markup keeps the drawn
    // vertices.
    static const std::wstring& _SmoothType();
    static const std::wstring& _SmoothParam();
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
    // The current row's corner rounding; type 0 and parameter 0 when null or
    // when the class has no such columns (older models).
    int getSmoothType() const;
    double getSmoothParam() const;
    // False (nothing set) when the class lacks the columns.
    bool setSmoothing(int type, double parameter);
};

} // namespace kvon
