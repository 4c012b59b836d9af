#include <Oriv_FeatureStore/TableDef.h>

#include <QString>

namespace fdo {

std::string TableDef::NameUTF8() const
{
    return QString::fromStdWString(m_name).toStdString();
}

int TableDef::IndexOf(const std::wstring& column) const
{
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].Name == column)
            return static_cast<int>(i);
    return -1;
}

void TableDef::AddColumn(ColumnDef column)
{
    m_columns.push_back(std::move(column));
}

} // namespace fdo
