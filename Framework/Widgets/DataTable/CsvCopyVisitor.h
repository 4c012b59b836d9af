#pragma once

// Puts the CSV text of the visited rows on the system clipboard: the header
// line, then "\n" and a line for each row, no line break at the end.

#include <Framework/Widgets/DataTable/AbstractCsvVisitor.h>

namespace kvon {

class CsvCopyVisitor : public AbstractCsvVisitor {
public:
    using AbstractCsvVisitor::AbstractCsvVisitor;

    bool startVisit() override;
    bool visitRow(const QModelIndex& index) override;
    // The text to the clipboard (as plain text).
    bool endVisit() override;

private:
    QString m_clipboardText;
};

} // namespace kvon
