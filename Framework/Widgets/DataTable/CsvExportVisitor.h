#pragma once

// Writes the CSV text of the visited rows to a file: UTF-8 without a
// byte-order mark, lines separated by "\n", no line break after the last.
// The file's folder is made when missing; an existing file is replaced. The
// file is closed when the visitor goes; what was written stays, also when a
// later row fails. A failed write (a full disk) ends the export with false,
// logged.

#include <Framework/Widgets/DataTable/AbstractCsvVisitor.h>

#include <QFile>

class QWidget;

namespace kvon {

class CsvExportVisitor : public AbstractCsvVisitor {
public:
    CsvExportVisitor(const DataTableModel* model, const QString& filePath, const QString& separator);
    CsvExportVisitor(const QAbstractItemModel* items, const QString& filePath, const QString& separator);

    // Makes the folder, opens the file and writes the header line; false
    // (logged) when the folder cannot be made or the file not opened.
    bool startVisit() override;
    bool visitRow(const QModelIndex& index) override;
    bool endVisit() override;

    // The file the user picks for an export, from the folder of the last
    // one ("RecentlyUsedCsvExportDir"), with the CSV extension when that
    // filter was chosen; empty when cancelled.
    static QString askExportPath(QWidget* parent);
    // Remembers the folder of a file exported.
    static void rememberExportFolder(const QString& path);

private:
    bool write(const QByteArray& bytes);
    void writeFailed();

    QString m_filePath;
    QFile m_file;
};

} // namespace kvon
