#pragma once

// The property UI handler of the text labels (radius, length, station) of
// the geometry: one label per element property, drawn by the canvas's
// AnnoAPI, its text the value in the current display unit between the
// prefix and suffix of the property's UI style ("R=" ...). Texts follow
// value and unit changes; visibility follows the view direction.

#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerBase.h>

#include <Oriv_Visualization/AnnoAPI.h>

#include <map>

class QWidget;

namespace kvon {
namespace DesignGeometry {

// What one label shows, built anew for each creation and update.
struct AnnoUiRecord {
    AnnoConfig config;
    std::wstring text;
    AnnoStyleRecord style;
    std::vector<Vec3d> points;
    Dom elementId;
    bool majorArc = false;
};

class AnnoEditingController;

class AnnotationUiHandler : public FeaturePropertyUiHandlerBase {
public:
    AnnotationUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style);
    ~AnnotationUiHandler() override;

    void setVisibility(const std::string& propertyName, bool visible) override;
    void createUi(const Property* bindingProperty, const std::shared_ptr<Property>& property) override;
    void onPropertyChanged(const Property* property, const Dom& value) override;
    void onUnitChanged(const std::shared_ptr<PropertyList>& properties) override;
    void synchronize(const std::shared_ptr<PropertyList>& properties) override;
    void clearAll() override;
    void removeUi(const std::vector<std::string>& names) override;
    void hideAll() override;
    void showAll() override;
    bool onLeftMouseButtonDown(const MouseEvent& event) override;
    bool onGizmoUpdate(float x, float y, double time, DesignGeometryUI::ViewChangeInfo& change) override;

    // Made on first use, over the canvas of that moment.
    AnnoEditingController* editingController();

    bool updateAnnoStyle(const AnnoID& id, const int& style);
    // The label of an element property; invalid when it has none.
    AnnoID getAnnoID(const std::string& name) const;
    // The arc of an angle between its arms from the vertex; the normal
    // turns over for a major arc.
    static ArcDef makeArcDef(const Vec3d& vertex, const Vec3d& start, const Vec3d& end, bool major);

protected:
    virtual bool fillAnnoUiRecord(const Property* bindingProperty, const Property* property, bool dimensionMode,
                                  AnnoUiRecord& record, bool& arc);
    int editableAnnoStyle(const Property& bindingProperty, const Property& property);
    std::shared_ptr<Property> findTargetProperty(const Property& bindingProperty, const Property& property);
    void registerForEditing(AnnoID id, const AnnoUiRecord& record, const Property* bindingProperty,
                            const std::shared_ptr<Property>& property, const std::shared_ptr<Property>& target);
    // The widget the labels are drawn over (the view; a graph's for the
    // profile view).
    virtual QWidget* labelWidget() const;

    bool m_dimensionMode = false;

private:
    std::vector<Vec3d> worldPoints(const AnnoUiRecord& record) const;
    void forget(const std::string& name, AnnoID id);

    std::map<std::string, AnnoID> m_annotations;
    std::unique_ptr<AnnoEditingController> m_editing;
};

} // namespace DesignGeometry
} // namespace kvon
