#pragma once

// A grip set on the transition keys of a road. It makes no grips itself
// and reports nothing when a grip moves; the design-speed set derives
// from it.

#include "DesignGeometryGrips.h"

namespace kvon {

class DesignGeometryTransitionKeyGrips : public DesignGeometryGrips {
    Q_OBJECT
public:
    DesignGeometryTransitionKeyGrips(ICanvas* canvas, DrawToolBase* tool, DesignGeometryFeaturizerBase* featurizer,
                                     const LocalCS* localCS, eViewVisibility visibility);

    int geometryKind() const override { return 0; }
};

} // namespace kvon
