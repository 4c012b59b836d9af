#pragma once

// A value handle on one monitor. The handle follows the QScreen with a guarded
// pointer: once Qt destroys the screen (a monitor unplugged), and on an empty
// handle, every query answers zeros, an empty name and false.

#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Vec.h>

#include <QPointer>
#include <QScreen>

#include <memory>
#include <string>

namespace kvon {
namespace uiplatform {
namespace coordinates {

class Screen {
public:
    explicit Screen(QScreen* screen);
    Screen(const Screen& other);
    ~Screen();
    Screen& operator=(const Screen& other);
    // Takes the other handle's screen and leaves the other empty.
    Screen& operator=(Screen&& other) noexcept;

    // Desktop coordinates, exclusive maximum.
    BBox<2, int> desktopBounds() const;
    BBox<2, int> desktopAvailableBounds() const;
    // Screen-local, with Qt's inclusive right and bottom edges.
    BBox<2, int> bounds() const;
    BBox<2, int> availableBounds() const;

    BBox<2, int> desktopToScreen(const BBox<2, int>& box) const;
    Vec<2, int> desktopToScreen(const Vec<2, int>& point) const;
    BBox<2, int> screenToDesktop(const BBox<2, int>& box) const;
    Vec<2, int> screenToDesktop(const Vec<2, int>& point) const;

    Vec<2, int> resolution() const;
    std::string name() const;
    bool isPrimaryScreen() const;

private:
    // The screen behind the handle; null when empty or gone.
    QScreen* qscreen() const;

    std::unique_ptr<QPointer<QScreen>> m_screen;
};

} // namespace coordinates
} // namespace uiplatform
} // namespace kvon
