#pragma once

// One right-click menu built from the core's recipe: plain entries with an
// icon from ":/Icons/Common/", check boxes, separators ("---") and
// sub-menus. A chosen entry is reported through "ContextMenu_MenuClicked"
// as {"_actionId", "_selectionInfo", "_pt", "_checked"}.

#include <Oriv_Json/Dom.h>

#include <QMenu>

#include <memory>

namespace kvon {
namespace Platform::Properties {
class Property;
}

namespace DesignGeometry {

class ContextMenuUiComponent : public QMenu {
    Q_OBJECT

public:
    ContextMenuUiComponent(std::shared_ptr<Platform::Properties::Property> clickProperty, QWidget* parent);
    ~ContextMenuUiComponent() override;

    void showRecipe(const Dom& recipe, double viewAngle);
    double viewAngle() const { return m_viewAngle; }

public Q_SLOTS:
    void onMenuClicked();
    void onCheckBoxToggled(bool checked);

private:
    void build(const Dom& recipe, QMenu* target);
    void report(bool checked);

    std::shared_ptr<Platform::Properties::Property> m_clickProperty;
    double m_viewAngle = 0.0;
};

} // namespace DesignGeometry
} // namespace kvon
