#pragma once

#include <Oriv_CrossSectionGeometry/Toolkit.h>
#include <Oriv_ModelCore/IRoadServices.h>

namespace kvon {
struct Style;
}

namespace kvon::ModelCore {

// The road services with the component-road operations; found by casting the
// service registered under IRoadServices.
class IComponentRoadServices : public IRoadServices {
public:
    ~IComponentRoadServices() override;

    // The cross-section toolkit of the active model's styles; not valid
    // without a model or a style manager, or when no engine can build one.
    virtual vrex::api::ComponentModel::Toolkit componentToolkit() const = 0;
    // Adds the style to the active model's styles; false without a model or
    // when it could not be written.
    virtual bool addStyle(const std::wstring& styleId, const Style& style) = 0;
};

} // namespace kvon::ModelCore
