#pragma once

// A point-cloud class's rows: a file row (name, URI of the LAS file below
// the model's files folder, data source) whose footprint geometry is the
// cloud's extent, and its base transform: where the file's points are
// moved to in the model, a 4x4 matrix (column vectors) kept as the text of
// its 16 numbers, row by row. A row without one (null, or a class without
// the column) takes the points as the file has them.

#include <Oriv_Data/CityObject.h>

#include <Oriv_Platform/Math/Mat.h>

namespace kvon {

class PointCloud : public CityObject {
public:
    using CityObject::CityObject;

    static const std::wstring& _BaseXForm();

    // The current row's transform; identity without one, or when the text
    // is not 16 finite numbers.
    Mat4d getBaseXForm() const;
    // False (nothing set) when the class lacks the column.
    bool setBaseXForm(const Mat4d& transform);
    bool hasBaseXForm() const;
    // The current row keeps no transform: null, or a class without the column.
    bool isBaseXFormNull() const;

    static std::wstring FormatBaseXForm(const Mat4d& transform);
    static bool ParseBaseXForm(const std::wstring& text, Mat4d& transform);
};

} // namespace kvon
