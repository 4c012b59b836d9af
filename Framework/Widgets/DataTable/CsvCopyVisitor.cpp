#include "CsvCopyVisitor.h"

#include <QClipboard>
#include <QGuiApplication>

namespace kvon {

bool CsvCopyVisitor::startVisit()
{
    m_clipboardText.clear();
    if (!AbstractCsvVisitor::startVisit())
        return false;
    m_clipboardText += header();
    return true;
}

bool CsvCopyVisitor::visitRow(const QModelIndex& index)
{
    m_clipboardText += QLatin1Char('\n');
    if (!AbstractCsvVisitor::visitRow(index))
        return false;
    m_clipboardText += row();
    return true;
}

bool CsvCopyVisitor::endVisit()
{
    QGuiApplication::clipboard()->setText(m_clipboardText, QClipboard::Clipboard);
    return true;
}

} // namespace kvon
