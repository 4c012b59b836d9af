// The view's navigation cube as a user meets it, for the end-to-end
// plug-ins: its box in the view, a pixel over one of its regions, mouse
// input through the window system, a click on its top face that turns
// the camera straight down, and a user's way to look down from a height:
// that click, then the wheel, also after the shared opening. Inline, as
// E2eFlow.h.

#pragma once

#include "E2eOpening.h"
#include "E2eView.h"

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/ViewManager.h>
#include <GyrantUI/GyrantOriv/Nadrix.h>
#include <GyrantUI/KvonGyrantManager.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QRect>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include <cstdlib>
#include <memory>
#include <vector>

namespace oriv::e2e {

// The cube's top face and its edge towards the south among its regions.
constexpr int kNadrixTopFace = 3;
constexpr int kNadrixBackTopEdge = 7;

// The active view once its scene has settled and its main window has the
// focus (asked for here), as a user finds it before reaching for the
// navigation widgets; null until then.
inline kvon::KvonView* settledFocusedView(SceneSettled& settled)
{
    kvon::KvonView* view = activeView();
    if (!view || !settled())
        return nullptr;
    kvon::KvonMainWindow* window = mainWindow();
    if (window && QApplication::activeWindow() != window) {
        window->activateWindow();
        return nullptr;
    }
    return view;
}

// The camera-navigation manager of the active view; null without one.
inline kvon::KvonGyrantManager* activeGyrantManager()
{
    kvon::KvonView* view = activeView();
    return view ? view->gyrantManager() : nullptr;
}

// Two screen pixels differ more than the screen's noise.
inline bool screenPixelsDiffer(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 24;
}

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

// A click on the cube's region; false when the cube shows none.
inline bool clickNadrixRegion(kvon::KvonView& view, int region)
{
    QPoint at;
    if (!nadrixPixel(view, region, region, at))
        return false;
    windowMouse(view, "move", Qt::NoButton, at);
    windowMouse(view, "press", Qt::LeftButton, at);
    windowMouse(view, "release", Qt::LeftButton, at);
    return true;
}

// A click on the cube's top face; false when the cube shows none.
inline bool clickNadrixTop(kvon::KvonView& view)
{
    return clickNadrixRegion(view, kNadrixTopFace);
}

// The camera move a cube click started has ended.
inline bool nadrixMoveRunning(kvon::KvonView& view)
{
    kvon::KvonGyrantManager* manager = view.gyrantManager();
    return manager && manager->cameraOperations() && manager->cameraOperations()->IsShotActive();
}

// Looking down on the middle of the view from about `distance` metres, as
// a user gets there: a click on the cube's `region` (its top face: straight
// down; its back top edge: from the south at 45 degrees), then the wheel
// over the view's middle, a notch once the last was drawn, in or out until
// the eye stands within a tenth of `distance` from the point it looks at (or
// a notch went past it). Polled as a flow step: true once there; false
// meanwhile, and false with `error` set when it cannot get there.
class LookDownAsUser {
public:
    explicit LookDownAsUser(double distance, int region = kNadrixTopFace,
                            const kvon::Vec3d& look = kvon::Vec3d(0.0, 0.0, -1.0))
        : m_distance(distance), m_region(region), m_look(look.normalized())
    {
    }

    bool operator()(QString& error)
    {
        kvon::KvonView* view = activeView();
        if (!view || !activeGC())
            return false;
        if (!m_clicked.isValid()) {
            if (!clickNadrixRegion(*view, m_region)) {
                error = QStringLiteral("the view's cube shows no region %1").arg(m_region);
                return false;
            }
            m_clicked.start();
            return false;
        }
        if (nadrixMoveRunning(*view) || m_clicked.elapsed() < 300)
            return false;
        const QPoint middle(view->width() / 2, view->height() / 2);
        if (m_notches == 0 && m_framesAtNotch < 0) {
            // The pointer leaves the cube for the view, as the user's hand does.
            windowMouse(*view, "move", Qt::NoButton, middle);
            m_framesAtNotch = view->renderedFrames();
            view->postUpdate();
            return false;
        }
        if (m_framesAtNotch >= 0 && view->renderedFrames() <= m_framesAtNotch) {
            view->postUpdate();
            return false;
        }
        const kvon::ViewPoint vp = activeGC()->viewPoint();
        const kvon::Vec3d look = (vp.target - vp.eye).normalized();
        if (look.x * m_look.x + look.y * m_look.y + look.z * m_look.z < 0.999) {
            error = QStringLiteral("the cube's region %1 did not turn the camera as expected").arg(m_region);
            return false;
        }
        const double away = (vp.eye - vp.target).length();
        const int towards = away > m_distance * 1.1 ? 1 : away < m_distance / 1.1 ? -1 : 0;
        if (towards == 0 || (m_last != 0 && towards != m_last))
            return true;
        if (++m_notches > 80) {
            error = QStringLiteral("the wheel did not bring the camera to %1 m (it stands %2 m away)")
                        .arg(m_distance)
                        .arg(away, 0, 'f', 1);
            return false;
        }
        m_last = towards;
        m_framesAtNotch = view->renderedFrames();
        const QPointF at(middle);
        QWheelEvent wheel(at, view->mapToGlobal(middle), QPoint(), QPoint(0, 120 * towards), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
        return false;
    }

private:
    double m_distance;
    int m_region;
    kvon::Vec3d m_look;
    QElapsedTimer m_clicked;
    int m_framesAtNotch = -1;
    int m_last = 0; // the last notch: 1 in, -1 out
    int m_notches = 0;
};

// `look` polled as a flow's step: once there, the frames drawn so far go to
// `framesBefore` and a frame is asked for; what stops it ends the flow.
inline bool lookDownAsUser(LookDownAsUser& look, Flow& flow, int& framesBefore)
{
    QString error;
    if (look(error)) {
        framesBefore = activeView()->renderedFrames();
        activeView()->postUpdate();
        return true;
    }
    if (!error.isEmpty())
        flow.finish(false, error);
    return false;
}

// The shared opening (E2eOpening.h) with the user's way down: the cube's top
// face over the middle of the model's first view and the wheel turned over it
// to about `height`.
inline void appendOpenAndLookDownAsUser(std::vector<Step>& steps, Flow& flow, SceneSettled& settled, int& framesBefore,
                                        double height)
{
    auto look = std::make_shared<LookDownAsUser>(height);
    appendOpenAndLook(steps, settled, framesBefore,
                      {QStringLiteral("look down with the cube and the wheel"),
                       [&flow, &framesBefore, look] { return lookDownAsUser(*look, flow, framesBefore); }});
}

} // namespace oriv::e2e
