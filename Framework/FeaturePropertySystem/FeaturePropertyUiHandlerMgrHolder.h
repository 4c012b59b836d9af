#pragma once

// The design-geometry UI-handler manager of the active edit gizmo or draw
// tool, for code that has no tool at hand: the horizontal alignment being
// edited, with points as longitude, latitude and height, and the manager's
// coordinate conversions.

#include <Oriv_DesignGeometryCore/Kernel/DesignGeomTypes.h>
#include <Oriv_Platform/Math/Vec.h>

#include <memory>
#include <string>
#include <vector>

namespace kvon {

namespace DesignGeom {
class HAlignment;
}
namespace DesignGeometry {
class FeaturePropertyUiHandlerMgr;
}

class FeaturePropertyUiHandlerMgrHolder {
public:
    static FeaturePropertyUiHandlerMgrHolder& Instance();

    void regUIManager(const std::shared_ptr<DesignGeometry::FeaturePropertyUiHandlerMgr>& manager);
    // Empties the holder only when it holds this manager: a tool that ends
    // after another one started leaves the newer manager in place.
    void unregUIManager(const DesignGeometry::FeaturePropertyUiHandlerMgr* manager);
    std::shared_ptr<DesignGeometry::FeaturePropertyUiHandlerMgr> getUIManager() const { return m_manager; }

    double GetAlignmentLength() const;
    std::vector<double> GetAllArcLength() const;
    std::vector<double> GetAllArcRadius() const;
    std::vector<double> GetAllCurveLength() const;
    std::vector<std::string> GetAllCurveString() const;
    std::vector<Vec3d> GetAllVertices() const;
    std::vector<Vec3d> GetAllPIVertices() const;
    Vec3d GetStartPoint() const;
    Vec3d GetEndPoint() const;

    static std::string CurveTypeToString(DesignGeom::HCurveType type);

    Vec3d localEdit2LL84(const Vec3d& point) const;
    Vec3d localEdit2Screen(const Vec3d& point) const;
    Vec3d localEdit2World(const Vec3d& point) const;
    Vec3d world2LocalEditCS(const Vec3d& point) const;

private:
    FeaturePropertyUiHandlerMgrHolder() = default;
    ~FeaturePropertyUiHandlerMgrHolder() = default;
    FeaturePropertyUiHandlerMgrHolder(const FeaturePropertyUiHandlerMgrHolder&) = delete;
    FeaturePropertyUiHandlerMgrHolder& operator=(const FeaturePropertyUiHandlerMgrHolder&) = delete;

    std::shared_ptr<const DesignGeom::HAlignment> getAlignment() const;

    std::shared_ptr<DesignGeometry::FeaturePropertyUiHandlerMgr> m_manager;
};

} // namespace kvon
