#pragma once

// The property UI handler of the helper lines (guide and construction lines)
// the core describes: one named line element per property on a shared
// playground component. Follows property changes, the screen scale and the
// view direction; does not react to the mouse.

#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerBase.h>

#include <Oriv_Platform/Math/Color.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kvon {
namespace DesignGeometry {

class PlaygroundGizmoUiComponent;

struct HelperGizmoInfo {
    GeometryBuffer geometry{8, GeometryBuffer::Dim_XYZ, false};
    std::vector<Vec3d> points;
    Color color{0x1C, 0x32, 0x4A, 0xFF};
    bool dashed = false;
    bool shapeTypeFlag = false;
    bool creationAction = false;
    bool styleFlag = false;
    float lineWidth = 1.0f;
    double heightOffset = 0.5;
    std::wstring symbolPath;
    std::wstring elementName;
    std::string elementKey;
    std::string viewDirection;
    std::string actionKey;
};

class HelperGizmoUiHandler : public FeaturePropertyUiHandlerBase {
public:
    HelperGizmoUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style);
    ~HelperGizmoUiHandler() override;

    void setVisibility(const std::string& propertyName, bool visible) override;
    void createUi(const Property* bindingProperty, const std::shared_ptr<Property>& property) override;
    void onPropertyChanged(const Property* property, const Dom& value) override;
    void synchronize(const std::shared_ptr<PropertyList>& properties) override;
    void clearAll() override;
    void removeUi(const std::vector<std::string>& names) override;
    void hideAll() override;
    void showAll() override;
    bool onGizmoUpdate(float x, float y, double time, DesignGeometryUI::ViewChangeInfo& change) override;

    // The record of a property; a shared default one when there is none.
    const HelperGizmoInfo& helperGizmoInfo(const std::string& name) const;
    bool hasHelperGizmo(const std::string& name) const { return m_elements.count(name) > 0; }
    std::shared_ptr<PlaygroundGizmoUiComponent> sceneGraphics() const { return m_sceneGraphics; }

protected:
    // The record width drawn at the gizmo's own width, others in proportion;
    // 0: every line at the gizmo's own width (helper lines keep theirs).
    virtual double plainLineWidth() const { return 0.0; }
    virtual bool updateHelperGizmo(const Property* source, const Property& property, bool create);
    virtual bool fillHelperGizmoInfo(const Property* source, const Property& property, HelperGizmoInfo& record);

    std::shared_ptr<PlaygroundGizmoUiComponent> m_sceneGraphics;
    std::map<std::string, HelperGizmoInfo> m_elements;
    std::map<int, Color> m_colorMap;

    void drawLines(const HelperGizmoInfo& record, bool create);
};

} // namespace DesignGeometry
} // namespace kvon
