// The view's navigation cube as a user meets it, for the end-to-end
// plug-ins: its box in the view, a pixel over one of its regions, mouse
// input through the window system, and a click on its top face that turns
// the camera straight down. Inline, as E2eFlow.h.

#pragma once

#include "E2eView.h"

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/ViewManager.h>
#include <GyrantUI/GyrantOriv/Nadrix.h>
#include <GyrantUI/KvonGyrantManager.h>

#include <QRect>
#include <QTest>
#include <QWindow>

namespace oriv::e2e {

// The cube's top face among its regions.
constexpr int kNadrixTopFace = 3;

// The cube's area in view pixels from the top left; empty without a cube.
inline QRect nadrixBox(kvon::KvonView& view)
{
    kvon::KvonGyrantManager* manager = view.gyrantManager();
    if (!manager || !manager->viewManager() || !view.isNadrixVisible())
        return QRect();
    const Gyrant::Box2 r = manager->viewManager()->ComputeNadrixRect();
    const int h = view.height();
    return QRect(int(r.centre.x - r.halfSize.x), int(h - (r.centre.y + r.halfSize.y)), int(2 * r.halfSize.x),
                 int(2 * r.halfSize.y));
}

// A pixel of the view over the cube's regions first..last.
inline bool nadrixPixel(kvon::KvonView& view, int first, int last, QPoint& at)
{
    kvon::KvonGyrantManager* manager = view.gyrantManager();
    Gyrant::Nadrix* cube = manager ? manager->nadrix() : nullptr;
    const QRect box = nadrixBox(view);
    if (!cube || box.isEmpty())
        return false;
    for (int y = box.top(); y <= box.bottom(); y += 2)
        for (int x = box.left(); x <= box.right(); x += 2) {
            cube->SetPointer(x, y);
            const int entry = cube->GetHoveredRegion();
            if (entry >= first && entry <= last) {
                at = QPoint(x, y);
                return true;
            }
        }
    return false;
}

// Mouse input ("move", "press" or "release") as the window system delivers
// it, so that the application knows which buttons are held.
inline void windowMouse(kvon::KvonView& view, const char* what, Qt::MouseButton button, const QPoint& at)
{
    QWindow* window = view.window()->windowHandle();
    const QPoint p = view.mapTo(view.window(), at);
    const QByteArray kind(what);
    if (kind == "move")
        QTest::mouseMove(window, p);
    else if (kind == "press")
        QTest::mousePress(window, button, Qt::NoModifier, p);
    else
        QTest::mouseRelease(window, button, Qt::NoModifier, p);
}

// A click on the cube's top face; false when the cube shows none.
inline bool clickNadrixTop(kvon::KvonView& view)
{
    QPoint at;
    if (!nadrixPixel(view, kNadrixTopFace, kNadrixTopFace, at))
        return false;
    windowMouse(view, "move", Qt::NoButton, at);
    windowMouse(view, "press", Qt::LeftButton, at);
    windowMouse(view, "release", Qt::LeftButton, at);
    return true;
}

// The camera move a cube click started has ended.
inline bool nadrixMoveRunning(kvon::KvonView& view)
{
    kvon::KvonGyrantManager* manager = view.gyrantManager();
    return manager && manager->cameraOperations() && manager->cameraOperations()->IsShotActive();
}

} // namespace oriv::e2e
