#pragma once

// The flow in a gutter at one point: flow in ft³/s, spread and depth in
// feet, velocity in ft/s, flow area in ft², Eo the frontal flow ratio.

namespace kvon {
class Dom;
}

namespace solvane {

class GutterHydraulicData {
public:
    virtual ~GutterHydraulicData();
    virtual void toDom(kvon::Dom& target) const;
    virtual bool fromDom(const kvon::Dom& source);
    virtual void setValues(double designFlow, double spread, double depth, double velocity,
                           double flowArea, double eo);

    double DesignFlow = 0.0;
    double GutterSpread = 0.0;
    double GutterDepth = 0.0;
    double GutterVelocity = 0.0;
    double GutterArea = 0.0;
    double Eo = 0.0;
};

} // namespace solvane
