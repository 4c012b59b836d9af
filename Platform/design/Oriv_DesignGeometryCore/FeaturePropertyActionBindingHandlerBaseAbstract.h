#pragma once

// A binding handler through which a UI element runs an action of the core
// (a button of a mini toolbar, a menu entry) instead of writing a value.

#include <Oriv_Platform/Properties/IPropertyBindingHandler.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace kvon::Platform::Properties {
class Property;
}

namespace kvon::DesignGeometry {

class FeaturePropertyActionBindingHandlerBaseAbstract : public Platform::Properties::IPropertyBindingHandler {
public:
    ~FeaturePropertyActionBindingHandlerBaseAbstract() override;
    // Runs the action named `actionId`; false when it is not this handler's.
    virtual bool runAction(const std::string& actionId, const Dom& argument) = 0;
    // The property that takes values typed for the element `baseId` through
    // the binding property `bindingName`; null when it cannot be edited.
    virtual std::shared_ptr<Platform::Properties::Property> getTargetProperty(const std::string& baseId,
                                                                              const std::string& bindingName) const;
    // The core's message property for the action (such as "_mouseLocation"
    // or "_statusLineText"); null when the core has none.
    virtual std::shared_ptr<Platform::Properties::Property> getActionProperty(const std::string& actionName) const;
    // The property that holds whether the value typed into `targetName` is
    // locked; null when it cannot be locked.
    virtual std::shared_ptr<Platform::Properties::Property> getLockProperty(const std::string& targetName) const;
    // The state of the element's running action; -1 for none.
    virtual int getActionStatus(const Platform::Properties::Property& bindingProperty) const;
    // Whether the element is drawn dashed while its action runs.
    virtual bool isActionDashed(const Platform::Properties::Property& bindingProperty) const;

    // What a mini toolbar's field asks of the handler: the properties typed
    // values go to (matched by the presented property's name), the keys the
    // field leaves alone, whether its value can be locked, whether the field
    // joins the toolbar already shown, and the ranges a value must lie in
    // (per unit: minimum, maximum). By default none, none, lockable, a
    // toolbar of its own and no ranges.
    using ValueRange = std::tuple<Unit, double, double>;
    // Whether the element `baseId` offers an input through the binding
    // property `bindingName` (by default every element does), and the
    // property its typed value goes to (by default the target property;
    // null: shown, not editable).
    virtual bool hasElementAction(const std::string& baseId, const std::string& bindingName) const;
    virtual std::shared_ptr<Platform::Properties::Property> getElementActionProperty(
        const std::string& baseId, const std::string& bindingName) const;
    virtual std::vector<std::shared_ptr<Platform::Properties::Property>> getProperties() const;
    virtual std::vector<int> getIgnoredKeys() const;
    virtual bool isLockable(const Platform::Properties::Property& bindingProperty) const;
    virtual bool joinsExistingToolBar() const;
    virtual std::vector<ValueRange> getValueRanges() const;
};

} // namespace kvon::DesignGeometry
