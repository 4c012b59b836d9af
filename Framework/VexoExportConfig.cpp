#include "VexoExportConfig.h"

namespace kvon {

VexoExportConfig::VexoExportConfig()
{
    m_anchor = 2;
}

AModelExportConfig::Type VexoExportConfig::type() const
{
    return VexoFile;
}

QStringList VexoExportConfig::supportedExtensions() const
{
    return QStringLiteral("vexo").split(QLatin1Char(';'));
}

QString VexoExportConfig::defaultExtension() const
{
    return QStringLiteral(".vexo");
}

QString VexoExportConfig::fileFilter() const
{
    return tr("Corvane Vexo (*.vexo)");
}

} // namespace kvon
