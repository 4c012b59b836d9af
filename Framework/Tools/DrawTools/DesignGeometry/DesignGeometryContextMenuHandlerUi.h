#pragma once

// The right-click menu of an edited design geometry's point grips: "Remove
// Point" removes the point between two tangents of the horizontal alignment
// (disabled on a geometry point where an arc meets). A removal that is
// refused changes nothing and tells the user. Main thread.

#include <Oriv_DesignGeometryCore/FeaturePropertySystemContextMenuHandler.h>
#include <Oriv_DesignGeometryCore/Kernel/HAlignment.h>

#include <memory>
#include <string>

namespace kvon {

class IDesignGeometryDef;
class NavToolBase;

class DesignGeometryContextMenuHandlerUi : public FeaturePropertySystemContextMenuHandler {
public:
    DesignGeometryContextMenuHandlerUi(std::shared_ptr<IDesignGeometryDef> designGeometry, NavToolBase* tool);
    ~DesignGeometryContextMenuHandlerUi() override;

    // "Remove Point" and a separator for every grip but a mid-point grip;
    // the items added (separators not counted).
    virtual unsigned getGripMenus(const Dom& selection);

protected:
    void prepareMenus(const Dom& selection) override;
    // The click of "Remove Point": the two tangents of the selection become
    // one; false, and the user is told, when that is refused.
    virtual bool onRemovePoint(const Dom& click);
    // Joins tangent A (ending at the point) and tangent B (starting there)
    // into `result`. Refused unless both are lines and A's end meets B's
    // start. The curve-aware form is not offered: it refuses.
    virtual bool removePoint(const DesignGeom::HAlignment& alignment, const std::string& a, const std::string& b,
                             DesignGeom::HAlignment& result, DesignGeom::CurveChangeInfo& changes,
                             bool curveAware) const;
    void endAction(const Dom& value);

    std::shared_ptr<IDesignGeometryDef> m_designGeometry;
    NavToolBase* m_tool;
};

} // namespace kvon
