#pragma once

// The right-click menu of the profile-view graph: on a PVI "Remove PVI" and
// "Add Vertical Curve" or "Remove Vertical Curve"; on the profile line "Add
// PVI" where it runs straight and "Remove Vertical Curve" on a curve. The
// entries edit the profile through the profile view's provider, which
// refuses what the profile cannot take and tells the user. Main thread.

#include "DesignGeometryContextMenuHandlerUi.h"

#include <memory>

namespace kvon {
namespace DesignGeometry {
class ProfileViewFeaturePropertyProvider;
}

class ProfileViewContextMenu : public DesignGeometryContextMenuHandlerUi {
public:
    explicit ProfileViewContextMenu(std::weak_ptr<DesignGeometry::ProfileViewFeaturePropertyProvider> provider);
    ~ProfileViewContextMenu() override;

protected:
    void prepareMenus(const Dom& selection) override;

private:
    void addPVIMenus(std::size_t index);
    void addProfileMenus(double station);

    std::weak_ptr<DesignGeometry::ProfileViewFeaturePropertyProvider> m_provider;
};

} // namespace kvon
