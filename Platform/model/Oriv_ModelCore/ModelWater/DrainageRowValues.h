#pragma once

// Reading and writing the values of a drainage row (connector, pipeline,
// end structure): a column the class lacks or a null reads as 0 or empty;
// a write of changed values is refused whole when the class lacks a column
// one of them needs, so nothing is lost silently on reopen.

#include <Oriv_FeatureStore/Value.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <Oriv_Platform/ClassFeatureID.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kvon {
class DatabaseTable;
}

namespace kvon::ModelCore::ModelWater::DrainageRowValues {

bool has(const DatabaseTable& row, const std::wstring& column);
double real(const DatabaseTable& row, const std::wstring& column);
// A measure the row may not know (an elevation, a depth): NaN where it
// keeps none, so that no one takes a missing value for 0.
double measure(const DatabaseTable& row, const std::wstring& column);
// Older rows keep some flags as text ("1").
int integer(const DatabaseTable& row, const std::wstring& column, int absent = 0);
std::wstring text(const DatabaseTable& row, const std::wstring& column);
bool sameGeometry(const GeometryBuffer& a, const GeometryBuffer& b);

// Sets a value on a new row where its class has the column: a new row
// keeps what its class can, there is no stored value to lose.
void setIfPresent(DatabaseTable& row, const std::wstring& column, const fdo::Value& value);
// Empty text is stored as null, as a row that never had it.
fdo::Value textOrNull(const std::wstring& text);

// Stores a new feature's row: the values its class has columns for, its
// GUID and geometry; then `become` makes the feature that row. False when
// the insert or `become` fails.
bool insertNewRow(DatabaseTable& row, const std::vector<std::pair<std::wstring, fdo::Value>>& values,
                  const std::wstring& guid, const GeometryBuffer& geometry,
                  const std::function<bool(const ClassFeatureID&, const BBox2d&)>& become);

// The straight line from a to b (z kept).
GeometryBuffer lineBetween(const Vec3d& a, const Vec3d& b);

// The row a feature of the session stores itself to; null (logged under
// `who` when the row is gone) otherwise.
std::unique_ptr<DatabaseTable> rowToStore(int64_t context, const ClassFeatureID& id, const char* who);

// The changed values of one row, written together.
class Changes {
public:
    void text(const std::wstring& column, const std::wstring& now, const std::wstring& was);
    // NaN stays unknown: it is no change from NaN and is written as null.
    void real(const std::wstring& column, double now, double was);
    void integer(const std::wstring& column, int now, int was);
    // A value the caller knows changed.
    void value(const std::wstring& column, const fdo::Value& value) { m_changes.emplace_back(column, value); }
    bool empty() const { return m_changes.empty(); }
    // Sets them on the row; false (nothing set, logged under `who`) when the
    // class lacks one of their columns.
    bool apply(DatabaseTable& row, const char* who) const;

private:
    std::vector<std::pair<std::wstring, fdo::Value>> m_changes;
};

} // namespace kvon::ModelCore::ModelWater::DrainageRowValues
