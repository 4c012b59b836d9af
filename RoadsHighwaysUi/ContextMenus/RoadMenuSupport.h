#pragma once

// What the road menus share: their refusals, the registered commands they
// trigger, the active road, where a click lies on the edited geometry and
// how an element id names a PI of the alignment. Main thread.

#include <Oriv_DesignGeometryCore/Kernel/HAlignment.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Math/Vec.h>

#include <QString>

#include <functional>
#include <memory>
#include <string>

namespace kvon {

class IDesignGeometryDef;
class NavToolBase;

namespace ModelCore {
class IRoadModel;
}

namespace roadmenu {

// A failure notification of the road menus (type 4).
void refuse(const std::string& text);
// Triggers the application's action of that object name when it has one.
void triggerAction(const QString& objectName);
// A menu command that does that and answers true either way.
std::function<bool(const Dom&)> triggering(const QString& objectName);
// The interaction context's active road; null without one.
std::shared_ptr<ModelCore::IRoadModel> activeRoad();
// Every design-geometry UI of the interaction context shows its horizontal
// stationing anew: cleared, then refreshed for every view.
void rebuildHorizontalStationing();

// A point of the tool's local edit frame in the geometry's own frame (its
// reference point at the origin); unchanged without a tool or geometry.
Vec3d toGeometry(const NavToolBase* tool, const IDesignGeometryDef* geometry, const Vec3d& local);
// The terrain under a screen point in the geometry's frame, z the
// terrain's own height; false when the terrain is not hit.
bool screenToGeometry(NavToolBase* tool, const IDesignGeometryDef* geometry, double x, double y, Vec3d& point);
// The "_pt" of a click: three numbers, else the screen's origin.
Vec3d clickPoint(const Dom& click);

// The vertex of the PI an id names: the vertex whose curve holds that
// element, or an inner vertex given by its number; -1 for none.
int piVertex(const DesignGeom::HAlignment& h, const std::string& id);
// The vertex that tangent leaves; -1 when it is no vertex's.
int tangentVertex(const DesignGeom::HAlignment& h, const std::string& id);
// The geometry type the convert options name for an element: 2 a plain
// arc, 3 a spiral or an arc beside one, 0 anything else.
int geometryType(const DesignGeom::HAlignment& h, const std::string& id);
// An arc whose previous or next element is an arc too.
bool arcBesideArc(const DesignGeom::HAlignment& h, const std::string& id);

} // namespace roadmenu
} // namespace kvon
