#pragma once

// One region of a wheel: the key colour that marks it in the region map,
// what it draws and which listener handles it. Copied by value.

#include <GyrantUI/GyrantOriv/Core/CameraParameters.h>

namespace Gyrant {

class DynamicIcon2D;
class RegionListener;
class ResourceIcon2D;

// What a region does, as the wheel's observers are told.
enum RegionType : int32_t {
    RegionNone = -1,
    RegionCenter = 0,
    RegionClose = 1,
    RegionForward = 2,
    RegionLook = 3,
    RegionMenu = 4,
    RegionOrbit = 5,
    RegionPan = 6,
    RegionRewind = 7,
    RegionWalk = 8,
    RegionUpDown = 9,
    RegionZoom = 10,
};

struct MenuRegion {
    Vector3 color;                     // 0..1 per channel
    RegionListener* listener = nullptr; // owned by the menu
    ResourceIcon2D* image = nullptr;    // owned: the wheel with this region lit
    ResourceIcon2D* overlay = nullptr;  // owned, may be null: the captions
    int labelId = 109;
    int tooltipId = 109;
    int toolLabelId = 109;
    // The renderer's shared label icons while resources are loaded.
    DynamicIcon2D* label = nullptr;
    DynamicIcon2D* tooltip = nullptr;
    DynamicIcon2D* toolLabel = nullptr;
    CursorID cursor = CursorArrow;
    bool tolerant = false; // read from the first region only
    bool enabled = true;
    bool wraps = true;
    RegionType type = RegionNone;
};

} // namespace Gyrant
