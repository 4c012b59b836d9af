#pragma once

// The profile view of one design geometry: the core's profile-view
// properties of its constraints and a UI handler manager whose profile-view
// handlers draw them on the profile-view graph, with the graph's menus.
// Each edit the profile takes is handed to `edited`, which stores it. Lives
// as long as the view of that geometry is wanted; its handlers clear the
// graph when it goes.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kvon {
class ConstraintManager;
class IDesignGeometryDef;
class NavToolBase;

namespace DesignGeometry {
class FeaturePropertyUiHandlerMgr;
class ProfileViewFeaturePropertyProvider;
} // namespace DesignGeometry

class ProfileViewContextMenu;

class ProfileViewSession {
public:
    // `ground`: (station, elevation) samples of the terrain along the line.
    ProfileViewSession(NavToolBase* tool, std::shared_ptr<ConstraintManager> constraints,
                       std::vector<std::pair<double, double>> ground = {}, std::function<void()> edited = {});
    ~ProfileViewSession();
    ProfileViewSession(const ProfileViewSession&) = delete;
    ProfileViewSession& operator=(const ProfileViewSession&) = delete;

    // (station, terrain height) along the geometry's alignment, at `samples`
    // even steps; empty without an open model with terrain under it.
    static std::vector<std::pair<double, double>> groundAlong(const IDesignGeometryDef& geometry, int samples = 64);

    std::shared_ptr<ConstraintManager> constraints() const { return m_constraints; }
    std::shared_ptr<DesignGeometry::ProfileViewFeaturePropertyProvider> provider() const { return m_provider; }
    std::shared_ptr<DesignGeometry::FeaturePropertyUiHandlerMgr> manager() const { return m_manager; }
    std::shared_ptr<ProfileViewContextMenu> menu() const { return m_menu; }

private:
    std::shared_ptr<ConstraintManager> m_constraints;
    std::shared_ptr<DesignGeometry::ProfileViewFeaturePropertyProvider> m_provider;
    std::shared_ptr<ProfileViewContextMenu> m_menu;
    std::shared_ptr<DesignGeometry::FeaturePropertyUiHandlerMgr> m_manager;
};

} // namespace kvon
