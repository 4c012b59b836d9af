#include "M3DFileExportConfig.h"

namespace kvon {

M3DFileExportConfig::M3DFileExportConfig()
{
    m_anchor = 0;
}

AModelExportConfig::Type M3DFileExportConfig::type() const
{
    return DaeFile;
}

QStringList M3DFileExportConfig::supportedExtensions() const
{
    return QStringLiteral("dae;obj").split(QLatin1Char(';'));
}

QString M3DFileExportConfig::defaultExtension() const
{
    // The ".movra" interchange format has no writer here, so it is not offered.
    return QStringLiteral(".dae");
}

QString M3DFileExportConfig::fileFilter() const
{
    return tr("Collada files (*.dae);;WaveFront files (*.obj)");
}

} // namespace kvon
