#pragma once

// The grips of a design geometry's horizontal alignment, one per control
// point the core reports, with the alignment's menu entries; each accepted
// move is a design-geometry change of kind 1.

#include "DesignGeometryGrips.h"

namespace kvon {

class DesignGeometryHorizontalGrips : public DesignGeometryGrips {
    Q_OBJECT
public:
    DesignGeometryHorizontalGrips(ICanvas* canvas, DrawToolBase* tool, DesignGeometryFeaturizerBase* featurizer,
                                  const LocalCS* localCS, const ColorOverrides& overrides,
                                  eViewVisibility visibility);

    int geometryKind() const override { return 1; }

protected:
    void signalGripMoved() const override;
};

} // namespace kvon
