#pragma once

#include "AModelExportConfig.h"

namespace kvon {

// The Vexo exchange format.
class VexoExportConfig : public AModelExportConfig {
    Q_OBJECT
public:
    VexoExportConfig();

    Type type() const override;
    QStringList supportedExtensions() const override;
    QString defaultExtension() const override;
    QString fileFilter() const override;
};

} // namespace kvon
