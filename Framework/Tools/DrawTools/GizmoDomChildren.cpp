/*
 * Fills the "children" array of a gizmo's DOM element, either with one child or with one entry per
 * grip.
 */
#include "GizmoDomChildren.h"

#include <Framework/Tools/DrawTools/CFGripGizmoBase.h>

#include <Oriv_Json/Dom.h>

#include <utility>

namespace kvon {

void AppendGizmoDomChild(Dom& element, Dom child)
{
    // An element that is not an object is replaced, and what it held is lost. A null child adds
    // nothing but still leaves a "children" array behind.
    if (!element.isObject())
        element = Dom::Object();
    Dom& children = element["children"];
    if (!children.isArray())
        children = Dom::Array();
    if (!child.isNull())
        children.append(std::move(child));
}

void AppendGripDomChildren(Dom& element, const Gizmo3D* owner,
                           const std::vector<std::shared_ptr<CFGripGizmoBase>>& grips,
                           const Gizmo3D::GDCallback& callback)
{
    for (std::size_t i = 0; i < grips.size(); ++i) {
        const int shape = owner ? owner->getChildGizmoShape(grips[i].get()) : -1;
        Gizmo3D::GDCallback use = callback;
        // A grip with a valid shape in the owner reports that shape's hot spot instead of its own.
        // Callback and spot are captured by value, so the wrapper does not depend on this loop
        // pass.
        if (owner && owner->shapeValid(shape)) {
            const Vec3f hot = owner->shapeHotSpot(shape);
            use = [callback, hot](const Vec3f&, const std::string& n, const std::string& t, const ObjectInfo* o) {
                return callback(hot, n, t, o);
            };
        }
        AppendGizmoDomChild(element, grips[i]->GetDom(use, "Grip_" + std::to_string(i), true));
    }
}

} // namespace kvon
