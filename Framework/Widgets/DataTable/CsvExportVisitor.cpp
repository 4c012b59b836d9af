#include "CsvExportVisitor.h"

#include <Framework/KvonApplication.h>
#include <Framework/Widgets/FileExtensionRegistry.h>

#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Log.h>

#include <QCoreApplication>
#include <QFileDialog>
#include <QSettings>

namespace kvon {

namespace {

const QString csvExportDirKey = QStringLiteral("RecentlyUsedCsvExportDir");

void csvExportLogError(const std::wstring& text, const char* function = "kvon::CsvExportVisitor::startVisit")
{
    if (Log::DoAdd(Log::Error))
        Log::Add(Log::Error, text, __FILE__, __LINE__, function);
}

} // namespace

CsvExportVisitor::CsvExportVisitor(const DataTableModel* model, const QString& filePath, const QString& separator)
    : AbstractCsvVisitor(model, separator)
    , m_filePath(filePath)
{
}

CsvExportVisitor::CsvExportVisitor(const QAbstractItemModel* items, const QString& filePath, const QString& separator)
    : AbstractCsvVisitor(items, separator)
    , m_filePath(filePath)
{
}

bool CsvExportVisitor::startVisit()
{
    // A bare file name lies in the working folder, which exists.
    const std::wstring folder = File::PathName(m_filePath.toStdWString());
    if (!folder.empty() && !File::CheckCreateDirectory(folder)) {
        csvExportLogError(L"Can't create directory: " + folder);
        return false;
    }
    m_file.setFileName(m_filePath);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        csvExportLogError(L"Can't open file: " + m_filePath.toStdWString());
        return false;
    }
    if (!AbstractCsvVisitor::startVisit())
        return false;
    return write(header().toUtf8());
}

bool CsvExportVisitor::visitRow(const QModelIndex& index)
{
    if (!write("\n"))
        return false;
    if (!AbstractCsvVisitor::visitRow(index))
        return false;
    return write(row().toUtf8());
}

// The file is buffered: a full disk may show only when it is flushed.
bool CsvExportVisitor::endVisit()
{
    if (!m_file.flush()) {
        writeFailed();
        return false;
    }
    return true;
}

bool CsvExportVisitor::write(const QByteArray& bytes)
{
    if (m_file.write(bytes) != bytes.size()) {
        writeFailed();
        return false;
    }
    return true;
}

QString CsvExportVisitor::askExportPath(QWidget* parent)
{
    KvonApplication* app = KvonApplication::Instance();
    QSettings* settings = app ? app->UserSettings() : nullptr;
    QString folder = settings ? settings->value(csvExportDirKey).toString() : QString();
    if (folder.isEmpty() || !File::IsDir(folder.toStdWString()))
        folder = app ? app->GetUserSaveAsPath() : QString();

    const QString csvFilter = FileExtensionRegistry::QtNameFilter(FileExtensionRegistry::FE_Csv);
    const QString allFilter = FileExtensionRegistry::QtNameFilter(FileExtensionRegistry::FE_All);
    QString selectedFilter = csvFilter;
    QString path = QFileDialog::getSaveFileName(parent, QCoreApplication::translate("DataTableView", "Export to CSV"), folder,
                                                csvFilter + QStringLiteral(";;") + allFilter, &selectedFilter);
    if (!path.isEmpty() && selectedFilter == csvFilter) {
        const QString extension = FileExtensionRegistry::ExtRegistry().value(FileExtensionRegistry::FE_Csv).first;
        path = QString::fromStdWString(File::EnsureExtensionName(path.toStdWString(), extension.toStdWString()));
    }
    return path;
}

void CsvExportVisitor::rememberExportFolder(const QString& path)
{
    KvonApplication* app = KvonApplication::Instance();
    if (QSettings* settings = app ? app->UserSettings() : nullptr)
        settings->setValue(csvExportDirKey, File::AbsoluteDir(path));
}

void CsvExportVisitor::writeFailed()
{
    csvExportLogError(L"Can't write file: " + m_filePath.toStdWString() + L": " + m_file.errorString().toStdWString(),
                      "kvon::CsvExportVisitor::write");
}

} // namespace kvon
