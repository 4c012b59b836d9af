#include "RainfallExporter.h"

#include <Oriv_Platform/Files/StringUtils.h>

#include <QFile>
#include <QString>

namespace kvon {

RainfallExporter::RainfallExporter(std::shared_ptr<solvane::Rainfall> rainfall) : m_rainfall(std::move(rainfall)) {}

RainfallExporter::~RainfallExporter() = default;

std::string RainfallExporter::Number(double value, int digits)
{
    return ToUtf8(StringUtils::Double2String(value, digits));
}

bool RainfallExporter::export2DataFile(const std::string& filePath)
{
    if (!isTypeMatched())
        return false;
    m_lines = genHeader();
    const std::vector<std::string> table = genDataTable();
    m_lines.insert(m_lines.end(), table.begin(), table.end());
    QFile file(QString::fromStdString(filePath));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (const std::string& line : m_lines) {
        file.write(line.data(), static_cast<qint64>(line.size()));
        file.write("\r\n", 2);
        file.flush();
    }
    return true;
}

} // namespace kvon
