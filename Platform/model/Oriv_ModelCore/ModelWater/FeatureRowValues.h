#pragma once

// Reading the columns of a water feature's row: a column the class lacks,
// or a null, reads as 0 or empty; older rows keep some flags as text ("1").

#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QString>

#include <cmath>
#include <string>

namespace kvon::ModelCore::ModelWater::FeatureRowValues {

inline bool has(const DatabaseTable& row, const std::wstring& column)
{
    return row.getTableDef() && row.getTableDef()->IndexOf(column) >= 0;
}

inline double real(const DatabaseTable& row, const std::wstring& column)
{
    if (!has(row, column) || row.isNull(column))
        return 0.0;
    const double value = row.get(column).AsReal();
    return std::isfinite(value) ? value : 0.0;
}

inline int integer(const DatabaseTable& row, const std::wstring& column)
{
    if (!has(row, column) || row.isNull(column))
        return 0;
    const fdo::Value value = row.get(column);
    return value.IsString() ? QString::fromStdWString(value.AsString()).toInt() : static_cast<int>(value.AsInt64());
}

inline std::wstring text(const DatabaseTable& row, const std::wstring& column)
{
    return has(row, column) && !row.isNull(column) ? row.get(column).AsString() : std::wstring();
}

inline bool sameGeometry(const GeometryBuffer& a, const GeometryBuffer& b)
{
    if (a.point_count() != b.point_count() || a.geom_type() != b.geom_type())
        return false;
    for (size_t i = 0; i < a.point_count(); ++i)
        if (!(a.GetPoint(i) == b.GetPoint(i)))
            return false;
    return true;
}

} // namespace kvon::ModelCore::ModelWater::FeatureRowValues
