#pragma once

// Base of the tools that draw new design geometry (design roads and other
// alignment-based features).
//
// Not here yet: the featurizer, the property UI and the drawing workflow.

#include <Framework/Tools/DrawTools/DrawToolBase.h>

namespace kvon {

class DesignGeometryDrawToolBase : public DrawToolBase {
    Q_OBJECT

public:
    explicit DesignGeometryDrawToolBase(QObject* parent = nullptr);
    ~DesignGeometryDrawToolBase() override;
};

} // namespace kvon
