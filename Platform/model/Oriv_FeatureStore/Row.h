#pragma once

// One row of a table: a value per column of its TableDef (shared, so rows
// are cheap to copy and keep their definition alive).

#include <Oriv_FeatureStore/TableDef.h>
#include <Oriv_FeatureStore/Value.h>

#include <memory>
#include <vector>

namespace fdo {

class Row {
public:
    Row(); // over an empty definition
    explicit Row(std::shared_ptr<const TableDef> def);

    const TableDef& Def() const { return *m_def; }
    const std::shared_ptr<const TableDef>& DefPtr() const { return m_def; }

    // An empty Value for a column that does not exist.
    const Value& Get(int column) const;
    const Value& Get(const std::wstring& column) const;
    // Ignored for a column that does not exist.
    void Set(int column, Value value);
    void Set(const std::wstring& column, Value value);

private:
    std::shared_ptr<const TableDef> m_def;
    std::vector<Value> m_values;
};

} // namespace fdo
