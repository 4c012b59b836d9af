#pragma once

// The labels of the profile view (curve lengths, grades, stations): each
// element property's text, formatted as the 3-D labels are, drawn on the
// profile-view graph at the property's first point taken as graph
// coordinates (station, elevation).

#include <Framework/FeaturePropertySystem/Annotation/AnnotationUiHandler.h>

#include <set>

namespace kvon {
class GraphCanvas;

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

protected:
    QWidget* labelWidget() const override;

private:
    bool drawLabel(const Property* bindingProperty, const Property& property);

    std::set<std::string> m_labels;
};

} // namespace DesignGeometry
} // namespace kvon
