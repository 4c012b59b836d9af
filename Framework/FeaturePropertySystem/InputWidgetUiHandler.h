#pragma once

// The property UI handler of typed values (a length, a radius): for each
// property the core marks for input, a dimension label and a one-field
// input window centred on it. Typed values go to the core's target
// property; the field's lock follows the core's lock property.

#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerBase.h>
#include <Framework/FeaturePropertySystem/PropertyChangeMonitor.h>

#include <map>
#include <memory>
#include <string>

namespace kvon {
namespace uiplatform::inputwidget {
class SingleEditInputWidgetForDouble;
}

namespace DesignGeometry {

class DimensionUiHandler;

class InputWidgetUiHandler : public FeaturePropertyUiHandlerBase {
public:
    using Widget = uiplatform::inputwidget::SingleEditInputWidgetForDouble;

    InputWidgetUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style);
    ~InputWidgetUiHandler() override;

    void createUi(const Property* bindingProperty, const std::shared_ptr<Property>& property) override;
    void onPropertyChanged(const Property* property, const Dom& value) override;
    void onUnitChanged(const std::shared_ptr<PropertyList>& properties) override;
    void synchronize(const std::shared_ptr<PropertyList>& properties) override;
    void clearAll() override;
    void removeUi(const std::vector<std::string>& names) override;
    void hideAll() override;
    void showAll() override;
    bool onGizmoUpdate(float x, float y, double time, DesignGeometryUI::ViewChangeInfo& change) override;

    std::shared_ptr<Widget> widget(const std::string& name) const;
    std::shared_ptr<DimensionUiHandler> dimensionHandler() const { return m_dimensionHandler; }

private:
    bool anchorOf(const Property& source, const Property& property, Vec3d& anchor, UnitType& unitType) const;
    bool labelCentre(const std::string& name, Vec3d& centre) const;
    void place(Widget& widget, const Vec3d& anchor, bool show) const;

    std::map<std::string, std::shared_ptr<Widget>> m_widgets;
    std::shared_ptr<DimensionUiHandler> m_dimensionHandler;
    PropertyChangeMonitor m_monitor;
};

} // namespace DesignGeometry
} // namespace kvon
