#pragma once

#include "AModelExportConfig.h"

namespace kvon {

// Movra or DXF files; made only by its constructor, never by Create.
class MovraExportConfig : public AModelExportConfig {
    Q_OBJECT
public:
    MovraExportConfig();

    Type type() const override;
    QStringList supportedExtensions() const override;
    QString defaultExtension() const override;
    QString fileFilter() const override;
};

} // namespace kvon
