#pragma once

// Drag a rectangle that the view then fills; Control draws it centred on
// the press point with the view's aspect.

#include <GyrantUI/GyrantOriv/Tools/ZoomTool.h>

namespace Gyrant {

class RectZoomTool : public ZoomTool {
public:
    enum ShapeMode : int32_t { Centred = 0, Corners = 1 };

    RectZoomTool();

    void Render() override;
    bool OnMouseMove(int x, int y) override;
    bool OnButtonDown(int x, int y) override;
    bool OnButtonUp(int x, int y) override;
    bool OnKeyDown(int key) override;
    bool OnKeyUp(int key) override;

    int32_t anchorX = 0;
    int32_t anchorY = 0;
    int32_t shapeMode = Corners;
    float cross[2][2][3] = {};
    float outline[4][3] = {};
    float outerOutline[4][3] = {};
    // The rectangle's edges in view pixels.
    double left = 0.0, right = 0.0, bottom = 0.0, top = 0.0;

private:
    void UpdateRectangle(int x, int y);
    void ClampPointer(int& x, int& y) const;
};

} // namespace Gyrant
