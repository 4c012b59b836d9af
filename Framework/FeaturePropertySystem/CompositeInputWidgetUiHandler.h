#pragma once

// The values of a composite input (an angle and a radius) shown together:
// each as a label, except the one with the keyboard focus, which is an
// input field; Tab moves the focus along. Values whose element offers no
// input are not shown. Main thread.

#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerBase.h>

#include <signals.h>

#include <memory>

namespace kvon {
namespace DesignGeometry {

class AnnotationUiHandler;
class InputWidgetUiHandler;
class InputWidgetUiManager;
struct InputWidgetUiInformation;

class CompositeInputWidgetUiHandler : public FeaturePropertyUiHandlerBase {
public:
    CompositeInputWidgetUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style);
    ~CompositeInputWidgetUiHandler() override;

    void createUi(const Property* bindingProperty, const std::shared_ptr<Property>& property) override;
    void onPropertyChanged(const Property* property, const Dom& value) override;
    void onUnitChanged(const std::shared_ptr<PropertyList>& properties) override;
    void synchronize(const std::shared_ptr<PropertyList>& properties) override;
    void clearAll() override;
    void removeUi(const std::vector<std::string>& names) override;
    void hideAll() override;
    void showAll() override;
    bool onGizmoUpdate(float x, float y, double time, DesignGeometryUI::ViewChangeInfo& change) override;

    AnnotationUiHandler* annotationHandler() const { return m_annotations.get(); }
    InputWidgetUiHandler* inputHandler() const { return m_inputs.get(); }
    InputWidgetUiManager* inputManager() const { return m_manager.get(); }

protected:
    // With the label and field handlers given (a view without a tool).
    CompositeInputWidgetUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style,
                                  std::unique_ptr<AnnotationUiHandler> annotations,
                                  std::unique_ptr<InputWidgetUiHandler> inputs);

private:
    void onFieldDeactivated(const InputWidgetUiInformation& field);
    void onFieldActivated(const InputWidgetUiInformation& field);

    std::unique_ptr<AnnotationUiHandler> m_annotations;
    std::unique_ptr<InputWidgetUiHandler> m_inputs;
    std::unique_ptr<InputWidgetUiManager> m_manager;
    signals::connections m_connections;
};

} // namespace DesignGeometry
} // namespace kvon
