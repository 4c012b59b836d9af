#pragma once

// Shows a value the core lets the user type (a station, a length, a
// radius) as a mini toolbar beside the element: a caption and a field bound
// to the property, typed values going to the core's target. Fields whose
// core asks for it join the one toolbar shown. Main thread.

#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerBase.h>

#include <map>
#include <memory>
#include <string>

namespace kvon {
namespace DesignGeometry {

class MTBUiComponent;

class MTBUiHandler : public FeaturePropertyUiHandlerBase {
public:
    MTBUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style);
    ~MTBUiHandler() override;

    void createUi(const Property* bindingProperty, const std::shared_ptr<Property>& property) override;
    void onPropertyChanged(const Property* property, const Dom& value) override;
    void synchronize(const std::shared_ptr<PropertyList>& properties) override;
    void clearAll() override;
    void removeUi(const std::vector<std::string>& names) override;
    void hideAll() override;
    void showAll() override;

    // The toolbar of a property; null when it has none.
    std::shared_ptr<MTBUiComponent> toolBar(const std::string& name) const;
    size_t toolBarCount() const { return m_toolBars.size(); }

private:
    struct Presentation {
        Vec3d anchor;
        UnitType unitType = static_cast<UnitType>(1);
        std::string label;
        std::shared_ptr<Property> target;
    };
    Presentation gather(const Property& source, const Property& property) const;
    // The anchor on screen; false without a canvas.
    bool screenPoint(const Vec3d& anchor, Vec2f& point) const;

    std::map<std::string, std::shared_ptr<MTBUiComponent>> m_toolBars;
};

} // namespace DesignGeometry
} // namespace kvon
