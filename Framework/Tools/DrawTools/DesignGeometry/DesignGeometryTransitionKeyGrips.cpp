#include "DesignGeometryTransitionKeyGrips.h"

namespace kvon {

DesignGeometryTransitionKeyGrips::DesignGeometryTransitionKeyGrips(ICanvas* canvas, DrawToolBase* tool,
                                                                   DesignGeometryFeaturizerBase* featurizer,
                                                                   const LocalCS* localCS, eViewVisibility visibility)
    : DesignGeometryGrips(canvas, tool, featurizer, localCS, visibility)
{
}

} // namespace kvon
