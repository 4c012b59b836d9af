#pragma once

// A culvert as the engine analyses it. DataUnit 0: feet; 1: metres (the
// engine converts at its boundary). Rise is the barrel's height D, Span its
// width (a circle's span is its rise). The slope is the inverts' fall over
// the barrel length. RoadCrestHeight is the road crest above the entrance
// invert, for the cover and freeboard checks.

#include "CulvertTypes.h"

#include <cstdint>

namespace kvon {
class Dom;
}

namespace solvane {

class CulvertModelData {
public:
    virtual ~CulvertModelData();
    virtual void toDom(kvon::Dom& target) const;
    virtual bool fromDom(const kvon::Dom& source);

    double slope() const;

    int32_t DataUnit = 0;
    int32_t Shape = CulvertShapeCircular;
    int32_t Material = CulvertMaterialConcretePipe;
    int32_t EntranceType = CulvertEntranceConcreteSquareEdgeHeadwall;
    int32_t BarrelCount = 1;
    double Rise = 0.0;
    double Span = 0.0;
    double Length = 0.0;
    double InletInvert = 0.0;
    double OutletInvert = 0.0;
    double ManningN = 0.0;
    double RoadCrestHeight = 0.0;
};

} // namespace solvane
