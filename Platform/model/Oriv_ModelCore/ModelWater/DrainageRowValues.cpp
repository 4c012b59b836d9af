#include "DrainageRowValues.h"

#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_Platform/Log.h>

#include <QString>

#include <cmath>
#include <limits>

namespace kvon::ModelCore::ModelWater::DrainageRowValues {

void setIfPresent(DatabaseTable& row, const std::wstring& column, const fdo::Value& value)
{
    if (has(row, column))
        row.set(column, value);
}

fdo::Value textOrNull(const std::wstring& text) { return text.empty() ? fdo::Value::Null() : fdo::Value(text); }

bool insertNewRow(DatabaseTable& row, const std::vector<std::pair<std::wstring, fdo::Value>>& values,
                  const std::wstring& guid, const GeometryBuffer& geometry,
                  const std::function<bool(const ClassFeatureID&, const BBox2d&)>& become)
{
    for (const auto& [column, value] : values)
        setIfPresent(row, column, value);
    row.setGuid(guid);
    row.setGeometryBuffer(geometry);
    const int64_t stored = row.insert();
    return stored >= 0 && become(ClassFeatureID(row.getClassID(), stored), geometry.GetBBox2d());
}

GeometryBuffer lineBetween(const Vec3d& a, const Vec3d& b)
{
    GeometryBuffer g(2, GeometryBuffer::Dim_XYZ, false);
    g.SetGeometryType(GeometryBuffer::GT_LineString);
    g.MoveTo(a.x, a.y, a.z);
    g.LineTo(b.x, b.y, b.z);
    return g;
}

bool has(const DatabaseTable& row, const std::wstring& column)
{
    return row.getTableDef() && row.getTableDef()->IndexOf(column) >= 0;
}

double real(const DatabaseTable& row, const std::wstring& column)
{
    if (!has(row, column) || row.isNull(column))
        return 0.0;
    const double value = row.get(column).AsReal();
    return std::isfinite(value) ? value : 0.0;
}

double measure(const DatabaseTable& row, const std::wstring& column)
{
    if (!has(row, column) || row.isNull(column))
        return std::numeric_limits<double>::quiet_NaN();
    const double value = row.get(column).AsReal();
    return std::isfinite(value) ? value : std::numeric_limits<double>::quiet_NaN();
}

int integer(const DatabaseTable& row, const std::wstring& column, int absent)
{
    if (!has(row, column) || row.isNull(column))
        return absent;
    const fdo::Value value = row.get(column);
    return value.IsString() ? QString::fromStdWString(value.AsString()).toInt() : static_cast<int>(value.AsInt64());
}

std::wstring text(const DatabaseTable& row, const std::wstring& column)
{
    return has(row, column) && !row.isNull(column) ? row.get(column).AsString() : std::wstring();
}

bool sameGeometry(const GeometryBuffer& a, const GeometryBuffer& b)
{
    if (a.point_count() != b.point_count() || a.geom_type() != b.geom_type())
        return false;
    for (size_t i = 0; i < a.point_count(); ++i)
        if (!(a.GetPoint(i) == b.GetPoint(i)))
            return false;
    return true;
}

std::unique_ptr<DatabaseTable> rowToStore(int64_t context, const ClassFeatureID& id, const char* who)
{
    Database* db = CacheManager::DatabaseFromContext(context);
    if (!db || id.featureID < 0)
        return nullptr;
    auto row = std::make_unique<DatabaseTable>(db, id.classID);
    if (!row->isValid() || !row->queryID(id.featureID)) {
        KVON_LOG(Log::Warning, who << ": no row " << id.featureID << " to store");
        return nullptr;
    }
    return row;
}

void Changes::text(const std::wstring& column, const std::wstring& now, const std::wstring& was)
{
    if (now != was)
        m_changes.emplace_back(column, fdo::Value(now));
}

void Changes::real(const std::wstring& column, double now, double was)
{
    if (std::isnan(now) && std::isnan(was))
        return;
    if (now != was)
        m_changes.emplace_back(column, std::isnan(now) ? fdo::Value::Null() : fdo::Value(now));
}

void Changes::integer(const std::wstring& column, int now, int was)
{
    if (now != was)
        m_changes.emplace_back(column, fdo::Value(now));
}

bool Changes::apply(DatabaseTable& row, const char* who) const
{
    for (const auto& change : m_changes)
        if (!has(row, change.first)) {
            KVON_LOG(Log::Warning, who << ": the class has no column " << QString::fromStdWString(change.first));
            return false;
        }
    for (const auto& [column, value] : m_changes)
        row.set(column, value);
    return true;
}

} // namespace kvon::ModelCore::ModelWater::DrainageRowValues
