#pragma once

#include <GyrantUI/GyrantOriv/Tillora/RegionListener.h>

namespace Gyrant {

class DynamicIcon2D;
class RectZoomTool;
class Tillora;
class ZoomTool;

// Zooms while the wedge is dragged; with Shift (where allowed) draws a
// rectangle to zoom into, and a Shift click zooms out.
class ZoomRegionListener : public RegionListener {
public:
    enum Mode { Zoom = 0, Rectangle = 1 };

    ZoomRegionListener(TrackMenu* menu, Tillora* wheel, int pivotLabel, int zoomInLimitId, int zoomOutLimitId,
                       bool towardScene, bool rectangleAllowed);
    ~ZoomRegionListener() override;

    void OnMouseMove(int x, int y) override;
    void OnMouseDown(int x, int y) override;
    void OnMouseUp(int x, int y) override;
    void OnKeyDown(int key) override;
    void OnKeyUp(int key) override;
    void Render() override;
    void LoadResources(bool load) override;

    Tillora* wheel;
    int pivotLabel;
    int zoomInLimitId;
    int zoomOutLimitId;
    bool towardScene;
    bool rectangleAllowed;
    ZoomTool* zoomTool;
    RectZoomTool* rectTool;
    int mode = Zoom;
    DynamicIcon2D* zoomInLimitIcon = nullptr;
    DynamicIcon2D* zoomOutLimitIcon = nullptr;
    DynamicIcon2D* zoomLabel = nullptr;
    DynamicIcon2D* rectangleHud = nullptr;
    DynamicIcon2D* rectangleLabel = nullptr;

private:
    bool ToolsBusy() const;
    void Press(int x, int y);
};

} // namespace Gyrant
