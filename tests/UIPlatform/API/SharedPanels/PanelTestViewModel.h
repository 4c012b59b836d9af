#pragma once

// A view model for panel tests: named properties, each with an optional
// editable property, and the connection record of the real helper.

#include <UIPlatform/API/LayoutManagement/SimpleViewModelHelper.h>
#include <UIPlatform/API/LayoutManagement/SimpleViewModelProperty.h>

#include <Oriv_Platform/Properties/Property.h>

#include <map>
#include <memory>
#include <string>

namespace kvon::test {

class PanelTestViewModel : public SimpleViewModelHelper {
public:
    using Property = Platform::Properties::Property;

    // Adds a property; `editable` null leaves it without an editable property.
    std::shared_ptr<Property> add(const std::string& name, const Dom& value, const Dom* editable = nullptr)
    {
        auto v = std::make_shared<Property>(nullptr, name, value);
        std::shared_ptr<Property> e;
        if (editable)
            e = std::make_shared<Property>(nullptr, name + ".editable", *editable);
        m_properties[name] = std::make_shared<SimpleViewModelProperty>(v, e);
        return v;
    }

    std::shared_ptr<IViewModelProperty> getProperty(const std::string& name, const std::string&) override
    {
        const auto found = m_properties.find(name);
        return found == m_properties.end() ? nullptr : found->second;
    }
    PropertyPtr stackTitle() override { return m_title; }
    const char* assetID() const override { return "TestAsset"; }

private:
    std::map<std::string, std::shared_ptr<IViewModelProperty>> m_properties;
    PropertyPtr m_title = std::make_shared<Property>(nullptr, "title", Dom("Test"));
};

} // namespace kvon::test
