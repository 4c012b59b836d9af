#pragma once

// The property UI handler of the grips of the geometry (PI, end and curve
// grips): one shape per grip property on a shared grip component. Presses,
// drags, releases, Escape and right clicks on a grip go to the core as
// message values; the core answers by changing the grip properties, which
// the handler follows. A grip the core selects may open a point input.

#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerBase.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kvon {
struct SelectionInfo;
namespace Platform::Properties {
class IPropertyBindingHandler;
}
namespace uiplatform::inputwidget {
class Point2DInputWidget;
}

namespace DesignGeometry {

class AnnotationUiHandler;
class DimensionUiHandler;
class GripUiComponent;
}
namespace Gizmos {
class PlaygroundSceneGraphicsGizmo;
}
namespace DesignGeometry {

struct GripRecord {
    std::vector<std::string> elementIds;
    Vec3d worldPosition;
    Vec3d localPosition;
    std::string gripType;
    int shapeIndex = -1;
    // Helper lines of the grip's binding handler, named "<grip>#<n>".
    int helperLineCount = 0;
    std::string viewDirection;
    Platform::Properties::Property* gripProperty = nullptr;
};

struct GripEditingInformation {
    using Handlers = std::vector<std::shared_ptr<Platform::Properties::IPropertyBindingHandler>>;
    int unitType = 1;
    std::shared_ptr<Platform::Properties::Property> sourceProperty;
    std::shared_ptr<Platform::Properties::Property> targetProperty;
    Handlers sourceHandlers;
    Handlers targetHandlers;
    Vec3d position;

    bool isValid() const;
};

class GripUiHandler : public FeaturePropertyUiHandlerBase {
public:
    GripUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style);
    ~GripUiHandler() override;

    void setVisibility(const std::string& propertyName, bool visible) override;
    void createUi(const Property* bindingProperty, const std::shared_ptr<Property>& property) override;
    void onPropertyChanged(const Property* property, const Dom& value) override;
    void synchronize(const std::shared_ptr<PropertyList>& properties) override;
    void clearAll() override;
    void removeUi(const std::vector<std::string>& names) override;
    void hideAll() override;
    void showAll() override;
    // Takes "GripSelectionChanged", "CursorUpdate" and
    // "ContextMenu_RequestMenuRecipe" once each.
    void initMessageProperties(const std::vector<std::shared_ptr<Property>>& messages) override;
    bool onLeftMouseButtonDown(const MouseEvent& event) override;
    bool onLeftMouseButtonUp(const MouseEvent& event) override;
    bool onRightMouseButtonDown(const MouseEvent& event) override;
    bool onMousePosition(const MouseEvent& event) override;
    bool onKeyDown(const int& key) override;
    bool onGizmoUpdate(float x, float y, double time, DesignGeometryUI::ViewChangeInfo& change) override;
    Dom getUiHandlerDom(const ChildMaker& childMaker) override;

    void setGripSelected(int shapeIndex, bool selected);
    int getGripShapeIndex(const std::string& propertyName) const;

    std::shared_ptr<GripUiComponent> gripComponent() const { return m_gripComponent; }
    std::shared_ptr<Gizmos::PlaygroundSceneGraphicsGizmo> helperLines() const { return m_helperLines; }
    const std::map<std::string, GripRecord>& grips() const { return m_grips; }
    std::shared_ptr<GripEditingInformation> editingInformation(const std::string& name) const;
    std::shared_ptr<uiplatform::inputwidget::Point2DInputWidget> pointInput() const { return m_pointInput; }
    std::shared_ptr<DimensionUiHandler> dimensionHandler() const { return m_dimensionHandler; }
    std::shared_ptr<AnnotationUiHandler> annotationHandler() const { return m_annotationHandler; }

    // The message a typed [X, Y] (user coordinates) becomes: the current
    // position with x and y replaced, unless the typed point is the current
    // one within 0.01. A value that is not two numbers keeps the point.
    Dom typedPointMessage(const Dom& typed, const std::string& targetName,
                          const std::vector<std::string>& elementIds) const;
    // Whether a typed [X, Y] lies inside the model boundary (or there is none).
    bool typedPointInsideBoundary(const Dom& typed) const;

protected:
    // The model boundary in local edit coordinates; false when the model has
    // none (every point is then inside).
    virtual bool modelBoundaryLocal(std::vector<Vec2d>& polygon) const;

private:
    const GripRecord* gripOfShape(int shapeIndex) const;
    const GripRecord* selectedGrip() const;
    bool computeGripRecord(const Property& source, const Property& gripProperty, GripRecord& record);
    int createGripShape(const Property& source, const Property& gripProperty);
    bool updateGripShape(const Property& source, const Property& gripProperty, const GripRecord& record);
    void drawHelperLines(const std::string& name, const Property& source, const Property& gripProperty,
                         GripRecord& record);
    void removeHelperLines(const std::string& name, GripRecord& record);
    void collectMessageProperties(const std::string& gripType, const Property& source, const Property& gripProperty);
    void preparePointInput(const Property& source, const std::shared_ptr<Property>& gripProperty,
                           const GripRecord& record);
    void openPointInput(const std::shared_ptr<GripEditingInformation>& info);
    void placePointInput(const Vec3d& position, bool show);
    void closePointInput();
    void onGripSelectionChanged(const Dom& value);
    SelectionInfo currentSelection() const;

    std::map<std::string, GripRecord> m_grips;
    std::map<std::string, std::shared_ptr<GripEditingInformation>> m_editingInfos;
    std::map<std::string, std::shared_ptr<Property>> m_mouseLocationProperties;
    std::map<std::string, std::shared_ptr<Property>> m_mouseButtonUpProperties;
    std::map<std::string, std::shared_ptr<Property>> m_escapeKeyDownProperties;
    std::shared_ptr<Property> m_gripSelectionChangedProperty;
    std::shared_ptr<Property> m_cursorUpdateProperty;
    std::shared_ptr<Property> m_requestMenuRecipeProperty;
    Vec2f m_dragOffset;
    std::shared_ptr<DimensionUiHandler> m_dimensionHandler;
    std::shared_ptr<AnnotationUiHandler> m_annotationHandler;
    std::shared_ptr<GripUiComponent> m_gripComponent;
    // Not picked: the lines only show what the grip moves along.
    std::shared_ptr<Gizmos::PlaygroundSceneGraphicsGizmo> m_helperLines;
    std::shared_ptr<uiplatform::inputwidget::Point2DInputWidget> m_pointInput;
};

} // namespace DesignGeometry
} // namespace kvon
