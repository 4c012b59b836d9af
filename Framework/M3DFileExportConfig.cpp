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
    return QStringLiteral("dae;obj;movra").split(QLatin1Char(';'));
}

QString M3DFileExportConfig::defaultExtension() const
{
    return QStringLiteral(".movra");
}

QString M3DFileExportConfig::fileFilter() const
{
    return tr("Movra Files (*.movra);;Collada files (*.dae);;WaveFront files (*.obj)");
}

} // namespace kvon
