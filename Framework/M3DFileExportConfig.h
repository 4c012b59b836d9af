#pragma once

#include "AModelExportConfig.h"

namespace kvon {

// 3-D model files: Movra, Collada and WaveFront OBJ; whatever the target's extension, the kind is DaeFile.
class M3DFileExportConfig : public AModelExportConfig {
    Q_OBJECT
public:
    M3DFileExportConfig();

    Type type() const override;
    QStringList supportedExtensions() const override;
    QString defaultExtension() const override;
    QString fileFilter() const override;
};

} // namespace kvon
