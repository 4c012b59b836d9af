#include "MovraExportConfig.h"

namespace kvon {

MovraExportConfig::MovraExportConfig()
{
    m_anchor = 0;
}

AModelExportConfig::Type MovraExportConfig::type() const
{
    return MovraFile;
}

QStringList MovraExportConfig::supportedExtensions() const
{
    return QStringLiteral("movra;dxf").split(QLatin1Char(';'));
}

QString MovraExportConfig::defaultExtension() const
{
    return QStringLiteral(".movra");
}

QString MovraExportConfig::fileFilter() const
{
    return tr("Movra files (*.movra);;DXF files (*.dxf)");
}

} // namespace kvon
