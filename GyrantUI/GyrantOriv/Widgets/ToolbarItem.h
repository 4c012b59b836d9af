#pragma once

// One entry of a drawn toolbar: a plain record copied by value. A flyout
// button carries its alternatives as sub-items, of which only the id, the
// image, the text and the value are used.

#include <GyrantUI/GyrantOriv/Core/ResourceIcon2D.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Gyrant {

struct ToolbarItem {
    enum Kind : int32_t {
        Button = 0,
        FlyoutButton = 1,
        OtherButton = 2,
        CloseButton = 3,
        CustomizeButton = 4,
        Grip = 5,
        MoreButton = 6,
        Separator = 7,
    };
    // Set by the hit test.
    enum State : int32_t {
        Disabled = 0,
        Normal = 1,
        Checked = 2,
        Hovered = 3,
        HoveredArrow = 4,
        Pressed = 5,
        PressedArrow = 6,
    };

    int32_t width = 0;
    int32_t height = 0;
    int32_t arrowLength = 0;
    ResourceIcon2D icon{NoTexture};
    bool enabled = true;
    bool checked = false;
    bool hidden = false;
    bool overflow = false;
    int32_t kind = Button;
    int32_t state = Normal;
    int32_t id = 0;
    std::wstring text;
    uint64_t value = 0; // travels with the appearance; not read by the toolbar
    Box2 rectangle;
    Box2 arrowPart;
    Box2 mainPart;
    std::vector<ToolbarItem> subItems;
};

} // namespace Gyrant
