#include "AbstractCsvVisitor.h"

namespace kvon {

namespace {

QString csvVisitorDoubleQuotes(QString text)
{
    return text.replace(QLatin1Char('"'), QLatin1String("\"\""));
}

bool csvVisitorRowsOf(const QAbstractItemModel* items, const QModelIndex& parent,
                      DataTableModel::IRowVisitor& visitor)
{
    for (int row = 0; row < items->rowCount(parent); ++row) {
        const QModelIndex index = items->index(row, 0, parent);
        if (!visitor.visitRow(index) || !csvVisitorRowsOf(items, index, visitor))
            return false;
    }
    return true;
}

} // namespace

AbstractCsvVisitor::AbstractCsvVisitor(const DataTableModel* model, const QString& separator)
    : IRowVisitor(model)
    , m_items(model)
    , m_separator(separator)
{
}

AbstractCsvVisitor::AbstractCsvVisitor(const QAbstractItemModel* items, const QString& separator)
    : IRowVisitor(nullptr)
    , m_items(items)
    , m_separator(separator)
{
}

bool AbstractCsvVisitor::visitItemModel(const QAbstractItemModel* items, DataTableModel::IRowVisitor& visitor)
{
    return items && visitor.startVisit() && csvVisitorRowsOf(items, QModelIndex(), visitor) && visitor.endVisit();
}

bool AbstractCsvVisitor::startVisit()
{
    m_header.clear();
    const int columns = m_items->columnCount();
    for (int column = 0; column < columns; ++column) {
        const QString text = m_items->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        m_header += QLatin1Char('"') + csvVisitorDoubleQuotes(text) + QLatin1Char('"') + m_separator;
    }
    return true;
}

bool AbstractCsvVisitor::visitRow(const QModelIndex& index)
{
    m_row.clear();
    const int columns = m_items->columnCount(index.parent());
    for (int column = 0; column < columns; ++column) {
        const QModelIndex cell = m_items->index(index.row(), column, index.parent());
        if (!cell.isValid())
            return false;
        QString value = m_items->data(cell, Qt::DisplayRole).toString();
        if (column == 0)
            for (QModelIndex up = cell.parent(); up.isValid(); up = up.parent())
                value = m_items->data(up.siblingAtColumn(0), Qt::DisplayRole).toString() + QLatin1String(" / ") + value;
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
