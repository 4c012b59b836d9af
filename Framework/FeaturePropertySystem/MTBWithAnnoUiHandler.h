#pragma once

// A mini toolbar for each typed value (MTBUiHandler) with the dimension
// labels of the same properties beside it (DimensionUiHandler). Main thread.

#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerBase.h>

#include <memory>

namespace kvon {
namespace DesignGeometry {

class DimensionUiHandler;
class MTBUiHandler;

class MTBWithAnnoUiHandler : public FeaturePropertyUiHandlerBase {
public:
    MTBWithAnnoUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style);
    ~MTBWithAnnoUiHandler() override;

    void createUi(const Property* bindingProperty, const std::shared_ptr<Property>& property) override;
    void onPropertyChanged(const Property* property, const Dom& value) override;
    void synchronize(const std::shared_ptr<PropertyList>& properties) override;
    void clearAll() override;
    void removeUi(const std::vector<std::string>& names) override;
    void hideAll() override;
    void showAll() override;

    const std::shared_ptr<MTBUiHandler>& mtbHandler() const { return m_mtbHandler; }
    const std::shared_ptr<DimensionUiHandler>& dimensionHandler() const { return m_dimensionHandler; }

private:
    std::shared_ptr<MTBUiHandler> m_mtbHandler;
    std::shared_ptr<DimensionUiHandler> m_dimensionHandler;
};

} // namespace DesignGeometry
} // namespace kvon
