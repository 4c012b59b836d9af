#pragma once

// The "Feature Density" slider shown on the view's heads-up display beside
// a bounding box: a numeric control from 0 to 100 and the widget movie
// "DensitySlider.swf" placed next to the box on screen. Slider value and
// instance spacing are tied by spacing = 51 - value / 2; moving the slider
// hands the new spacing to the call-back.
//
// Main thread only; made only in views that have a heads-up display.

#include <Oriv_Platform/Geo/LocalCS.h>
#include <Oriv_Platform/Math/BBox.h>

#include <functional>

namespace kvon {

class EditTool;
class HUDBaseGizmo;

class DensityGizmo {
public:
    DensityGizmo(std::function<void(double)> spacingChanged, EditTool* tool, const LocalCS* cs, double spacing,
                 const BBox<3, float>& box, float offsetX, float offsetY);
    ~DensityGizmo();
    DensityGizmo(const DensityGizmo&) = delete;
    DensityGizmo& operator=(const DensityGizmo&) = delete;

    void setSliderValue(double value);
    double sliderValue() const { return m_value; }
    double spacing() const { return 51.0 - m_value / 2.0; }
    void setSpacing(double spacing) { setSliderValue((51.0 - spacing) * 2.0); }
    // Moves the widget beside the box, once the display has loaded it.
    void updatePosition();

private:
    HUDBaseGizmo* hud() const;

    EditTool* m_tool;
    double m_value = 0.0;
    BBox<3, float> m_box;
    float m_offsetX, m_offsetY;
    LocalCS m_localCS;
    bool m_widgetReady = false;
};

} // namespace kvon
