#pragma once

// The property UI handler of properties that stand for many labels: the
// binding property's value is a list of groups, each with its labels'
// values, prefixes, suffixes and points, shown within a camera-distance
// range. One label per item with points; texts follow value and unit
// changes, and a longer list adds labels.

#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerBase.h>

#include <Oriv_Visualization/AnnoAPI.h>

#include <map>

namespace kvon {
namespace DesignGeometry {

class MultiAnnotationUiHandler : public FeaturePropertyUiHandlerBase {
public:
    MultiAnnotationUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style);
    ~MultiAnnotationUiHandler() override;

    void setVisibility(const std::string& propertyName, bool visible) override;
    void createUi(const Property* bindingProperty, const std::shared_ptr<Property>& property) override;
    void onPropertyChanged(const Property* property, const Dom& value) override;
    void onUnitChanged(const std::shared_ptr<PropertyList>& properties) override;
    void synchronize(const std::shared_ptr<PropertyList>& properties) override;
    void clearAll() override;
    void removeUi(const std::vector<std::string>& names) override;
    void hideAll() override;
    void showAll() override;

    // The labels drawn for an element property, in item order.
    std::vector<AnnoID> annoIDs(const std::string& name) const;

private:
    std::wstring itemText(const Dom& item, const AnnoStyleRecord& style, bool nanRule) const;
    void forget(const std::string& name);

    std::map<std::string, std::vector<AnnoID>> m_annotations;
};

} // namespace DesignGeometry
} // namespace kvon
