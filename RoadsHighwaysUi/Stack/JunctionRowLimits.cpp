/*
 * Looks up view model values by name and binds them to row properties, handing every binding made
 * to the helper. Bind does this for a row's two limits, which share one unit handler when the row
 * is a length.
 */
#include "JunctionRowLimits.h"

#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/UnitChanger.h>
#include <UIPlatform/API/LayoutManagement/IViewModelHelper.h>
#include <UIPlatform/API/SharedPanels/RowConfig.h>
#include <UIPlatform/API/service/UIPlatform.h>

namespace kvon {

using Platform::Properties::IPropertyBindingHandler;
using Platform::Properties::Property;

void JunctionRowLimits::BindRecorded(IViewModelHelper& helper, const char* source,
                                     const std::shared_ptr<Property>& target,
                                     std::shared_ptr<IPropertyBindingHandler> handler)
{
    // A missing target, property or value ends here without a binding, and the row's limit is left
    // untouched.
    const auto property = target ? helper.getProperty(source, std::string()) : nullptr;
    const auto value = property ? property->value() : nullptr;
    if (!value)
        return;
    if (handler)
        value->bindOneWay(target, true, std::move(handler));
    else
        value->bindOneWay(target, true);
    // Without this record the helper could not release the binding, and binding the row again
    // would add another.
    helper.recordConnection(value, target.get());
}

void JunctionRowLimits::Bind(IViewModelHelper& helper, const RowConfig& row, const char* minimum,
                             const char* maximum, bool length)
{
    std::shared_ptr<IPropertyBindingHandler> handler;
    if (length) {
        // The display unit is read at bind time, so a later change needs a new bind. With feet
        // shown, a minimum of 3 metres becomes about 9.84.
        const Unit shown = uiplatform::service::UIPlatform::GetUnit(UT_Length);
        handler = std::make_shared<Platform::Properties::UnitChanger>(UOM_Meter, shown);
    }
    BindRecorded(helper, minimum, row.getProperty("minimum"), handler);
    BindRecorded(helper, maximum, row.getProperty("maximum"), handler);
}

} // namespace kvon
