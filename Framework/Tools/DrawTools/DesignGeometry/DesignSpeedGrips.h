#pragma once

// The grips of a road's design-speed changes, one per key: dragged along
// the road, with the key's station and speed to type.

#include "DesignGeometryTransitionKeyGrips.h"

namespace kvon {

class DesignSpeedGrips : public DesignGeometryTransitionKeyGrips {
    Q_OBJECT
public:
    DesignSpeedGrips(ICanvas* canvas, DrawToolBase* tool, DesignGeometryFeaturizerBase* featurizer,
                     const LocalCS* localCS, eViewVisibility visibility);
};

} // namespace kvon
