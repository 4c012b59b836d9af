#pragma once

// The binding handler of a value shown in a mini toolbar: where the toolbar
// goes (a point along the annotation points), the unit of the value and
// the caption of its field.

#include <Oriv_DesignGeometryCore/InputWidgetBindingHandlerBase.h>

#include <string>

namespace kvon::DesignGeometry {

class MTBBindingHandlerBase : public InputWidgetBindingHandlerBase {
public:
    explicit MTBBindingHandlerBase(UnitType unitType = UT_Length, std::string label = {});
    ~MTBBindingHandlerBase() override;

    virtual std::string getLabelText(const Platform::Properties::Property& bindingProperty) const;

private:
    std::string m_label;
};

} // namespace kvon::DesignGeometry
