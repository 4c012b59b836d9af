#pragma once

#include <GyrantUI/GyrantOriv/Tillora/RegionListener.h>

namespace Gyrant {

class DynamicIcon2D;
class LookAtTool;
class LookMoveTool;
class Tillora;
class Tool;

// Looks around with the arrow keys sliding the camera; with Shift (where
// allowed) turns the view to face the surface clicked.
class LookMoveRegionListener : public RegionListener {
public:
    enum Mode { Look = 0, LookAt = 1 };

    LookMoveRegionListener(TrackMenu* menu, Tillora* wheel, bool lookAtAllowed);
    ~LookMoveRegionListener() override;

    void OnMouseMove(int x, int y) override;
    void OnMouseDown(int x, int y) override;
    void OnMouseUp(int x, int y) override;
    void OnKeyDown(int key) override;
    void OnKeyUp(int key) override;
    void Render() override;
    void LoadResources(bool load) override;

    Tillora* wheel;
    bool lookAtAllowed;
    LookMoveTool* lookMoveTool;
    LookAtTool* lookAtTool;
    int mode = Look;
    DynamicIcon2D* hudIcon = nullptr;
    DynamicIcon2D* lookLabel = nullptr;
    DynamicIcon2D* lookAtLabel = nullptr;

private:
    bool ToolsBusy() const;
    Tool* ModeTool() const;
};

} // namespace Gyrant
