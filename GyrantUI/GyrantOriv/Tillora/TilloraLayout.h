#pragma once

// The seven wheel layouts as data; the region maps carry these key colours.

namespace Gyrant {

struct TilloraLayoutRow {
    enum Listener {
        Marker, Close, Menu, Rewind, Forward, Look, LookMove, Orbit, PivotPick, Roll, Zoom, Pan, Walk, Height, Center
    };
    enum Flags { Disabled = 1, NoWrap = 2, Tolerant = 4 };
    enum TooltipFlag { Always = 0, WhenRectangleZoom = 1, WhenShiftLookAt = 2 };

    double colour[3];
    int listener;
    // Center: pivot label. Orbit: pivot label, hint, upright. Zoom: pivot
    // label, zoom-in and zoom-out limit messages, toward scene, rectangle
    // allowed. LookMove: look-at allowed.
    int args[5];
    int image;   // -1 none
    int caption; // mini wheels' caption label, 109 none
    int tooltip;
    int tooltipFlag;
    int flaggedTooltip; // the tooltip while the flag is set
    int toolLabel;
    int cursor;
    int flags;
    int type;
};

struct TilloraLayout {
    int regionMap;
    int background;
    int overlay; // caption overlay of the big wheels, -1 none
    int menuId;
    int menuCursor;
    const TilloraLayoutRow* rows;
    int rowCount;
};

// The layout of a wheel type 0-6; null for any other.
const TilloraLayout* GetTilloraLayout(int type);

} // namespace Gyrant
