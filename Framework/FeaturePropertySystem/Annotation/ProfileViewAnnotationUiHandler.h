#pragma once

// The labels of the profile view (curve lengths, grades, stations): each
// element property's text, formatted as the 3-D labels are, drawn on the
// profile-view graph at the property's first point taken as graph
// coordinates (station, elevation). A click on a label whose element takes
// typed values opens a value field over it, in the label's unit; the
// accepted value goes to the element's target property as the 3-D labels
// send theirs. Escape, another click or the label's removal closes it.

#include <Framework/FeaturePropertySystem/Annotation/AnnotationUiHandler.h>
#include <Framework/FeaturePropertySystem/ProfileViewGraph.h>
#include <Framework/Graphs/GraphCanvas.h>

#include <functional>
#include <map>
#include <memory>
#include <set>

namespace kvon {
namespace uiplatform::inputwidget {
class SingleEditInputWidgetForDouble;
}

namespace DesignGeometry {

class ProfileViewAnnotationUiHandler : public AnnotationUiHandler {
public:
    ProfileViewAnnotationUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style);
    ~ProfileViewAnnotationUiHandler() override;

    const LocalCSTransforms* localEditCS() const override;
    ICanvas* canvas() const override;
    GraphCanvas* graphCanvas() const;

    void setVisibility(const std::string& propertyName, bool visible) override;
    void createUi(const Property* bindingProperty, const std::shared_ptr<Property>& property) override;
    void onPropertyChanged(const Property* property, const Dom& value) override;
    void onUnitChanged(const std::shared_ptr<PropertyList>& properties) override;
    void synchronize(const std::shared_ptr<PropertyList>& properties) override;
    void clearAll() override;
    void removeUi(const std::vector<std::string>& names) override;
    void hideAll() override;
    void showAll() override;

    const std::set<std::string>& labels() const { return m_labels; }

    // Mouse input on the graph; true when it opened a label's field.
    bool onGraphMouse(const GraphCanvas::MouseInput& input);
    // Opens the field of a label; false when it takes no typed value.
    bool editLabel(const std::string& name);
    void closeEditor();
    const std::string& editedLabel() const { return m_edited; }
    std::shared_ptr<uiplatform::inputwidget::SingleEditInputWidgetForDouble> editor() const { return m_editor; }

protected:
    QWidget* labelWidget() const override;

private:
    class EditorKeys;

    bool drawLabel(const Property* bindingProperty, const Property& property);

    std::set<std::string> m_labels;
    std::map<std::string, std::weak_ptr<Property>> m_properties;
    // The open field: what it starts from, and the label it edits.
    std::shared_ptr<uiplatform::inputwidget::SingleEditInputWidgetForDouble> m_editor;
    std::shared_ptr<Property> m_editorSource;
    std::unique_ptr<EditorKeys> m_keys;
    std::string m_edited;
    // Labels take the graph's mouse after the grips (which they stand clear of) and before the lines.
    static constexpr int graphHookPriority = 1;
    ProfileViewGraphHook m_hook{this, graphHookPriority,
                                [this](const GraphCanvas::MouseInput& input) { return onGraphMouse(input); }};
};

} // namespace DesignGeometry
} // namespace kvon
