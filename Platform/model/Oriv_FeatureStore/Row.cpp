#include <Oriv_FeatureStore/Row.h>

namespace fdo {

namespace {
const Value& fdoEmptyValue()
{
    static const Value empty;
    return empty;
}
const std::shared_ptr<const TableDef>& fdoEmptyTableDef()
{
    static const std::shared_ptr<const TableDef> def = std::make_shared<TableDef>();
    return def;
}
} // namespace

Row::Row() : m_def(fdoEmptyTableDef()) {}

Row::Row(std::shared_ptr<const TableDef> def)
    : m_def(def ? std::move(def) : fdoEmptyTableDef()),
      m_values(static_cast<size_t>(m_def->ColumnCount()))
{
}

const Value& Row::Get(int column) const
{
    if (column < 0 || column >= static_cast<int>(m_values.size()))
        return fdoEmptyValue();
    return m_values[static_cast<size_t>(column)];
}

const Value& Row::Get(const std::wstring& column) const
{
    return Get(m_def->IndexOf(column));
}

void Row::Set(int column, Value value)
{
    if (column < 0 || column >= static_cast<int>(m_values.size()))
        return;
    m_values[static_cast<size_t>(column)] = std::move(value);
}

void Row::Set(const std::wstring& column, Value value)
{
    Set(m_def->IndexOf(column), std::move(value));
}

} // namespace fdo
