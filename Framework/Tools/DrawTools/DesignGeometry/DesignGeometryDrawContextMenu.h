#pragma once

// The right-button menu of a design-geometry draw tool while it draws: the
// drawing actions the controller offers (the current one checked), "Undo"
// of the last step and "End Draw", built again at each request so that the
// enabled states are the moment's. Main thread.

#include <Oriv_DesignGeometryCore/FeaturePropertySystemContextMenuHandler.h>

#include <QPointer>

namespace kvon {

class DesignGeometryDrawToolBase;

class DesignGeometryDrawContextMenu : public FeaturePropertySystemContextMenuHandler {
public:
    explicit DesignGeometryDrawContextMenu(DesignGeometryDrawToolBase* tool);
    ~DesignGeometryDrawContextMenu() override;

    // The entries added, separators not counted; 0 without tool or
    // controller.
    virtual unsigned getAssetMenus();
    // Element picks get the same menu.
    virtual unsigned getElementMenus();

protected:
    void prepareMenus(const Dom& selection) override;

private:
    void addItem(const std::string& id, const std::string& text, bool enabled, bool checkable, bool checked,
                 Action action);

    QPointer<DesignGeometryDrawToolBase> m_tool;
};

} // namespace kvon
