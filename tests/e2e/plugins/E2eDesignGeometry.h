// What the design-geometry end-to-end plug-ins share: the sample model given
// the standard classes, the view given the keyboard, the PI grip of the edit tool's design-geometry gizmo dragged with
// mouse events, and a feature's outline compared with one read before.
// Inline, as E2eFlow.h.

#pragma once

#include "E2eEditing.h"
#include "E2eView.h"

#include <Framework/Tools/DrawTools/DesignGeometry/ConstraintGripGizmo.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryEditGizmo.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryHorizontalGrips.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QApplication>
#include <QPoint>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace oriv::e2e {

inline void focusView()
{
    kvon::KvonView* view = activeView();
    // Without a window manager only Qt makes the window active.
    QApplication::setActiveWindow(view->window());
    view->activateWindow();
    view->setFocus(Qt::OtherFocusReason);
}

inline kvon::DesignGeometryEditGizmo* designEditGizmo()
{
    kvon::EditTool* tool = currentEditTool();
    return tool ? dynamic_cast<kvon::DesignGeometryEditGizmo*>(tool->FindEditGizmo()) : nullptr;
}

// The first PI grip of the edit tool's design-geometry gizmo; null without one.
inline std::shared_ptr<kvon::ConstraintGripGizmo> designPIGrip()
{
    kvon::DesignGeometryEditGizmo* gizmo = designEditGizmo();
    const auto& grips = gizmo ? gizmo->horizontalGrips() : nullptr;
    for (unsigned i = 0; grips && i < grips->getGripCount(); ++i)
        if (grips->getGrip(i)->getGripType() == kvon::DesignGeom::eGripType::PointOfIntersection)
            return grips->getGrip(i);
    return nullptr;
}

// The PI's grip pixel in the view, the view given the keyboard and the
// cursor moved there; false without a grip.
inline bool pointAtPIGrip(QPoint& at)
{
    kvon::EditTool* tool = currentEditTool();
    const auto grip = designPIGrip();
    kvon::Vec3d local;
    if (!tool || !grip || !grip->getControlPoint(local))
        return false;
    const kvon::Vec3d screen = tool->localEdit2Screen_D(kvon::Vec3d(local.x, local.y, local.z + 0.5));
    at = QPoint(int(std::lround(screen.x)), int(std::lround(screen.y)));
    focusView();
    sendMouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    return true;
}

// The PI's grip pressed and released where it stands; false without a grip.
inline bool clickPIGrip(QPoint& at)
{
    if (!pointAtPIGrip(at))
        return false;
    sendMouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    sendMouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    return true;
}

// The PI's grip pressed, moved 40 pixels up in steps and released; false
// without a grip. `from` gets the grip's pixel.
inline bool dragPIGripUp(QPoint& from)
{
    if (!pointAtPIGrip(from))
        return false;
    sendMouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step)
        sendMouse(QEvent::MouseMove, from - QPoint(0, 10 * step), Qt::NoButton, Qt::LeftButton);
    sendMouse(QEvent::MouseButtonRelease, from - QPoint(0, 40), Qt::LeftButton, Qt::NoButton);
    return true;
}

// How far the ground point is, in plan, from every feature outline the
// tools snap to or that would hide the ground (0 inside a building); with
// `buildingsOnly`, from the buildings alone.
inline double featureClearance(const kvon::Vec3d& ground, bool buildingsOnly = false)
{
    const kvon::Database* db = activeView()->Db();
    double nearest = 1e300;
    const auto segment = [&ground](const kvon::Vec3d& a, const kvon::Vec3d& b) {
        const double dx = b.x - a.x, dy = b.y - a.y, length = dx * dx + dy * dy;
        const double t =
            length > 0 ? std::clamp(((ground.x - a.x) * dx + (ground.y - a.y) * dy) / length, 0.0, 1.0) : 0.0;
        return std::hypot(a.x + t * dx - ground.x, a.y + t * dy - ground.y);
    };
    for (const wchar_t* name : {L"Building", L"Road", L"Railway", L"DesignRoad"}) {
        if (buildingsOnly && std::wstring(name) != L"Building")
            continue;
        kvon::DatabaseTable table(db, db->GetClassID(name));
        if (!table.isValid())
            continue;
        for (int64_t id : table.queryIDs()) {
            kvon::GeometryBuffer geometry;
            if (!table.queryID(id) || !table.getGeometryBuffer(geometry))
                continue;
            const kvon::BBox2d e = table.getExtent();
            if (ground.x > e.min.x && ground.x < e.max.x && ground.y > e.min.y && ground.y < e.max.y
                && std::wstring(name) == L"Building")
                return 0.0;
            for (int c = 0; c < geometry.cntr_count(); ++c)
                for (size_t i = 0; i + 1 < geometry.cntr_size(c); ++i)
                    nearest = std::min(nearest, segment(geometry.GetPoint(geometry.cntr_start(c) + i),
                                                        geometry.GetPoint(geometry.cntr_start(c) + i + 1)));
        }
    }
    return nearest;
}

// Pixels of a shape (fractions of the view), moved together in rings of 2 %
// steps until each lies on ground at least `clearance` metres from every
// feature (or building); `ground` gets the points they show. False when no
// ring fits.
inline bool chooseClearPixels(const std::vector<std::pair<double, double>>& fractions, double clearance,
                              std::vector<QPoint>& pixels, std::vector<kvon::Vec3d>& ground,
                              bool buildingsOnly = false)
{
    const kvon::KvonView* view = activeView();
    for (int ring = 0; ring < 8; ++ring)
        for (int dx = -ring; dx <= ring; ++dx)
            for (int dy = -ring; dy <= ring; ++dy) {
                if (std::max(std::abs(dx), std::abs(dy)) != ring)
                    continue;
                pixels.clear();
                ground.clear();
                for (const auto& [fx, fy] : fractions) {
                    const QPoint pixel(int((fx + 0.02 * dx) * view->width()), int((fy + 0.02 * dy) * view->height()));
                    kvon::Vec3d point;
                    if (!pick(pixel, point) || featureClearance(point, buildingsOnly) < clearance)
                        break;
                    pixels.push_back(pixel);
                    ground.push_back(point);
                }
                if (pixels.size() == fractions.size())
                    return true;
            }
    return false;
}

// The feature's outline in the file is `expected` (in plan).
inline bool outlineIs(const QString& model, const QString& table, int64_t id, const std::vector<kvon::Vec3d>& expected)
{
    std::vector<kvon::Vec3d> now;
    if (!fileOutline(model, table, id, now) || now.size() != expected.size())
        return false;
    for (size_t i = 0; i < now.size(); ++i)
        if (std::hypot(now[i].x - expected[i].x, now[i].y - expected[i].y) > 1e-6)
            return false;
    return true;
}

} // namespace oriv::e2e
