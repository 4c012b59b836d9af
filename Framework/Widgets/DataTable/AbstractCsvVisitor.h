#pragma once

// The system's CSV text of an attribute table, line by line. Every field is
// followed by the separator, so every line ends with it. Header fields are
// the horizontal header texts, always quoted; data fields are the displayed
// values, quoted only when they hold the separator, a space, a double quote,
// CR or LF. Double quotes inside a field are doubled. Any item model can be
// written too, its rows depth first, a child's first field being its path of
// first-column texts joined by " / ".

#include <Framework/Widgets/DataTable/DataTableModel.h>

#include <QString>

namespace kvon {

class AbstractCsvVisitor : public DataTableModel::IRowVisitor {
public:
    AbstractCsvVisitor(const DataTableModel* model, const QString& separator);
    AbstractCsvVisitor(const QAbstractItemModel* items, const QString& separator);

    // Visits every row of `items` depth first, parents before their children.
    static bool visitItemModel(const QAbstractItemModel* items, DataTableModel::IRowVisitor& visitor);

    // Builds the header line into the header buffer.
    bool startVisit() override;
    // Builds the line of the index's row into the row buffer; false when a
    // cell of the row has no valid index.
    bool visitRow(const QModelIndex& index) override;

protected:
    const QString& header() const { return m_header; }
    const QString& row() const { return m_row; }

private:
    const QAbstractItemModel* m_items;
    QString m_separator;
    QString m_header;
    QString m_row;
};

} // namespace kvon
