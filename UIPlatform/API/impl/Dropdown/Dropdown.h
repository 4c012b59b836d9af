#pragma once

// The drop-down of the library. The looks and anchor positions come first
// and stand alone, so that rows and items can take them before the
// drop-down itself exists.

namespace kvon {
namespace uiplatform {
namespace dropdown {

class Dropdown {
public:
    // Picks the style sheets: the popup tells every value apart; rows and
    // items take any value but Default as the panel style.
    enum class Style : int {
        Default = 0,        // "Dropdown.qss", rows "DropdownRow.qss"
        PanelStyle = 1,     // "Dropdown_PanelStyle.qss", rows "DropdownRow_PanelStyle.qss"
        PanelStyleWide = 2, // "Dropdown_PanelStyle_Wide.qss", rows as PanelStyle
    };

    // Where the anchor arrow sits along the popup's edge.
    enum class AnchorPosition : int {
        None = 0,        // no arrow, and no room kept for one
        Left = 1,        // at the left edge; that corner of the popup is sharp
        CenterLeft = 2,  // a quarter of the free width from the left
        Center = 3,
        CenterRight = 4, // three quarters of the free width from the left
        Right = 5,       // at the right edge; that corner of the popup is sharp
        Custom = 6,      // centred at a given offset from the popup's left edge
    };
};

} // namespace dropdown
} // namespace uiplatform
} // namespace kvon
