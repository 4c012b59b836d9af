#include "AbstractCsvVisitor.h"

namespace kvon {

namespace {

QString csvVisitorDoubleQuotes(QString text)
{
    return text.replace(QLatin1Char('"'), QLatin1String("\"\""));
}

} // namespace

AbstractCsvVisitor::AbstractCsvVisitor(const DataTableModel* model, const QString& separator)
    : IRowVisitor(model)
    , m_separator(separator)
{
}

bool AbstractCsvVisitor::startVisit()
{
    m_header.clear();
    const int columns = model()->columnCount();
    for (int column = 0; column < columns; ++column) {
        const QString text = model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        m_header += QLatin1Char('"') + csvVisitorDoubleQuotes(text) + QLatin1Char('"') + m_separator;
    }
    return true;
}

bool AbstractCsvVisitor::visitRow(const QModelIndex& index)
{
    m_row.clear();
    const int columns = model()->columnCount();
    for (int column = 0; column < columns; ++column) {
        const QModelIndex cell = model()->index(index.row(), column);
        if (!cell.isValid())
            return false;
        const QString value = model()->data(cell, Qt::DisplayRole).toString();
        // A quote, CR or LF left bare would split or shift the field when
        // read back; a blank is quoted as the system always did.
        if (value.contains(m_separator) || value.contains(QLatin1Char(' ')) || value.contains(QLatin1Char('"'))
            || value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n')))
            m_row += QLatin1Char('"') + csvVisitorDoubleQuotes(value) + QLatin1Char('"');
        else
            m_row += value;
        m_row += m_separator;
    }
    return true;
}

} // namespace kvon
