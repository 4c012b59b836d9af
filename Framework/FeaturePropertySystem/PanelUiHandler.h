#pragma once

// Properties edited in a floating panel rather than in the view: the
// property's panel binding handler makes the panel, which is given the
// properties of the property's action binding handler, shown and kept while
// the property exists. Main thread.

#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerBase.h>

#include <map>
#include <memory>
#include <string>

namespace kvon {
namespace DesignGeometry {

class SolverPanel;

class PanelUiHandler : public FeaturePropertyUiHandlerBase {
public:
    PanelUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style);
    ~PanelUiHandler() override;

    void createUi(const Property* bindingProperty, const std::shared_ptr<Property>& property) override;
    void onPropertyChanged(const Property* property, const Dom& value) override;
    void synchronize(const std::shared_ptr<PropertyList>& properties) override;
    void clearAll() override;
    void removeUi(const std::vector<std::string>& names) override;
    void hideAll() override;
    void showAll() override;

    // The panel of a property; null when it has none.
    std::shared_ptr<SolverPanel> panel(const std::string& name) const;

private:
    std::map<std::string, std::shared_ptr<SolverPanel>> m_panels;
};

} // namespace DesignGeometry
} // namespace kvon
