#include "CsvExportVisitor.h"

#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Log.h>

namespace kvon {

namespace {

void csvExportLogError(const std::wstring& text)
{
    if (Log::DoAdd(Log::Error))
        Log::Add(Log::Error, text, __FILE__, __LINE__, "kvon::CsvExportVisitor::startVisit");
}

} // namespace

CsvExportVisitor::CsvExportVisitor(const DataTableModel* model, const QString& filePath, const QString& separator)
    : AbstractCsvVisitor(model, separator)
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
    m_file.write(header().toUtf8());
    return true;
}

bool CsvExportVisitor::visitRow(const QModelIndex& index)
{
    m_file.write("\n");
    if (!AbstractCsvVisitor::visitRow(index))
        return false;
    m_file.write(row().toUtf8());
    return true;
}

} // namespace kvon
