#pragma once

// The grips of a design geometry's vertical profile: its PVIs and the ends
// and middles of its vertical curves, one per control point the profile
// reports; each accepted move is a design-geometry change of kind 2.

#include "DesignGeometryGrips.h"

namespace kvon {

class DesignGeometryVerticalGrips : public DesignGeometryGrips {
    Q_OBJECT
public:
    DesignGeometryVerticalGrips(ICanvas* canvas, DrawToolBase* tool, DesignGeometryFeaturizerBase* featurizer,
                                const LocalCS* localCS, const ColorOverrides& overrides, eViewVisibility visibility);

    int geometryKind() const override { return 2; }

protected:
    void signalGripMoved() const override;
};

} // namespace kvon
