#pragma once

// The property UI handler of the markup of the drawn or edited elements:
// the helper-line drawing plus picking. The line under the pointer is
// highlighted, a left press selects it and tells the core, a drag, release
// and Escape go to the core's element action messages, and a right press
// asks the core for the element's menu.

#include <Framework/FeaturePropertySystem/HelperGizmoUiHandler.h>

namespace kvon {
struct SelectionInfo;

namespace DesignGeometry {

class MarkupUiHandler : public HelperGizmoUiHandler {
public:
    MarkupUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style);
    ~MarkupUiHandler() override;

    void createUi(const Property* bindingProperty, const std::shared_ptr<Property>& property) override;
    // Takes "GripSelectionChanged", "CursorUpdate" and
    // "ContextMenu_RequestMenuRecipe" once each.
    void initMessageProperties(const std::vector<std::shared_ptr<Property>>& messages) override;
    bool onLeftMouseButtonDown(const MouseEvent& event) override;
    bool onLeftMouseButtonUp(const MouseEvent& event) override;
    bool onRightMouseButtonDown(const MouseEvent& event) override;
    bool onMousePosition(const MouseEvent& event) override;
    bool onKeyDown(const int& key) override;
    bool onGizmoUpdate(float x, float y, double time, DesignGeometryUI::ViewChangeInfo& change) override;
    virtual bool refreshElement(const std::string& name);

    const std::string& hoveredName() const { return m_hoveredName; }
    const std::string& selectedName() const { return m_selectedName; }
    // The nearest line visible in this view within the pick tolerance.
    std::string pick(float x, float y) const;

protected:
    bool fillHelperGizmoInfo(const Property* source, const Property& property, HelperGizmoInfo& record) override;
    // Hovered, selected and offered lines are drawn wider than the rest.
    double plainLineWidth() const override { return normalWidth(); }

private:
    bool visibleInView(const std::string& name, const HelperGizmoInfo& record) const;
    float normalWidth() const;
    float highlightWidth() const;
    void clearHover();
    void setHovered(const std::string& name);
    void select(const std::string& name);
    void deselect();
    void updateHover(float x, float y);
    void offerLines(bool offered);
    SelectionInfo currentSelection() const;

    std::shared_ptr<Property> m_cursorUpdate;
    std::map<std::string, std::shared_ptr<Property>> m_mouseLocationProperties;
    std::map<std::string, std::shared_ptr<Property>> m_mouseButtonUpProperties;
    std::map<std::string, std::shared_ptr<Property>> m_escapeKeyDownProperties;
    std::shared_ptr<Property> m_gripSelectionChanged;
    std::shared_ptr<Property> m_contextMenuRequest;
    std::string m_hoveredName;
    std::string m_selectedName;
};

} // namespace DesignGeometry
} // namespace kvon
