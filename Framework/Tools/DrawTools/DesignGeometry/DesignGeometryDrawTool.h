#pragma once

// The framework's tool that draws a new design-geometry feature.
//
// Not here yet: the drawing itself (see DesignGeometryDrawToolBase).

#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryDrawToolBase.h>

namespace kvon {

class DesignGeometryDrawTool : public DesignGeometryDrawToolBase {
    Q_OBJECT

public:
    explicit DesignGeometryDrawTool(QObject* parent = nullptr);
    ~DesignGeometryDrawTool() override;
};

} // namespace kvon
