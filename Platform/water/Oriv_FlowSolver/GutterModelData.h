#pragma once

// The gutter section upstream of an inlet: slopes in ft/ft, width in feet.

namespace kvon {
class Dom;
}

namespace solvane {

class GutterModelData {
public:
    virtual ~GutterModelData();
    virtual void toDom(kvon::Dom& target) const;
    // False at the first missing key; the fields read before it stay set.
    virtual bool fromDom(const kvon::Dom& source);

    double LongitudinalSlope = 0.0;
    double CrossSlopeX = 0.0;
    double CrossSlopeW = 0.0;
    double GutterWidth = 0.0;
    double ManningCoefficient = 0.0;
};

} // namespace solvane
