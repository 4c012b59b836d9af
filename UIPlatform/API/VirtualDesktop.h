#pragma once

// The monitors of the desktop and the choice of the monitor for a box or a
// point, so that floating UI lands on a real monitor.

#include <UIPlatform/API/Screen.h>

#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Vec.h>

#include <vector>

namespace kvon {
namespace uiplatform {
namespace coordinates {

class VirtualDesktop {
public:
    VirtualDesktop() = delete;

    static Screen PrimaryScreen();
    // The union of all monitors; zeros without a primary screen.
    static BBox<2, int> Bounds();
    // The primary screen's virtual siblings in Qt's order, the primary included.
    static std::vector<Screen> Screens();

    // The screen containing the box, else the one it overlaps most, else the
    // nearest; ties keep the earlier screen, the primary first. With
    // `available` the screens' available geometry is used.
    static Screen ScreenAt(const BBox<2, int>& box, bool available);
    // The screen containing the point (maximum included), else the nearest.
    static Screen ScreenAt(const Vec<2, int>& point, bool available);
};

} // namespace coordinates
} // namespace uiplatform
} // namespace kvon
