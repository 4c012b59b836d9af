#pragma once

// The buttons of the library's dialogs. The values are bit flags: a dialog
// takes the set of buttons it shows as an int ("StandardButton::OK |
// StandardButton::Cancel" is 0x11), and a modal run returns the one button
// that ended it, or NoButton when the window was hidden without a press.
// Only these three bits are ever looked at.

namespace kvon {
namespace uiplatform {

struct StandardButtons {
    enum StandardButton : int {
        NoButton = 0,
        OK = 0x1,
        Cancel = 0x10,
        Custom = 0x100,
    };
};

// Unscoped inside its own struct, so the values combine into an int while
// the names stay out of the namespace: StandardButton::OK.
using StandardButton = StandardButtons::StandardButton;

} // namespace uiplatform
} // namespace kvon
