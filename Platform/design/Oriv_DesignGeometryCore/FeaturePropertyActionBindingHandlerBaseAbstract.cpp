/*
 * Supplies the neutral answers a handler gives where a subclass overrides nothing: null
 * properties, empty lists, no running action. runAction has no default, so a concrete subclass
 * must define it. The element query falls back on the target query, so one override can serve
 * both.
 */
#include "FeaturePropertyActionBindingHandlerBaseAbstract.h"

namespace kvon::DesignGeometry {

FeaturePropertyActionBindingHandlerBaseAbstract::~FeaturePropertyActionBindingHandlerBaseAbstract() = default;

std::shared_ptr<Platform::Properties::Property>
FeaturePropertyActionBindingHandlerBaseAbstract::getTargetProperty(const std::string&, const std::string&) const
{
    return nullptr;
}

std::shared_ptr<Platform::Properties::Property>
FeaturePropertyActionBindingHandlerBaseAbstract::getActionProperty(const std::string&) const
{
    return nullptr;
}

std::shared_ptr<Platform::Properties::Property>
FeaturePropertyActionBindingHandlerBaseAbstract::getLockProperty(const std::string&) const
{
    return nullptr;
}

int FeaturePropertyActionBindingHandlerBaseAbstract::getActionStatus(const Platform::Properties::Property&) const
{
    // Zero does not mean idle, so a caller has to compare with -1 rather than test for truth.
    return -1;
}

bool FeaturePropertyActionBindingHandlerBaseAbstract::isActionDashed(const Platform::Properties::Property&) const
{
    return false;
}

std::vector<std::shared_ptr<Platform::Properties::Property>>
FeaturePropertyActionBindingHandlerBaseAbstract::getProperties() const
{
    return {};
}

std::vector<int> FeaturePropertyActionBindingHandlerBaseAbstract::getIgnoredKeys() const
{
    return {};
}

bool FeaturePropertyActionBindingHandlerBaseAbstract::isLockable(const Platform::Properties::Property&) const
{
    // Independent of getLockProperty, whose default is null, so true here does not promise a lock
    // property.
    return true;
}

bool FeaturePropertyActionBindingHandlerBaseAbstract::joinsExistingToolBar() const
{
    return false;
}

std::vector<FeaturePropertyActionBindingHandlerBaseAbstract::ValueRange>
FeaturePropertyActionBindingHandlerBaseAbstract::getValueRanges() const
{
    return {};
}

bool FeaturePropertyActionBindingHandlerBaseAbstract::hasElementAction(const std::string&, const std::string&) const
{
    return true;
}

std::shared_ptr<Platform::Properties::Property> FeaturePropertyActionBindingHandlerBaseAbstract::getElementActionProperty(
    const std::string& baseId, const std::string& bindingName) const
{
    // Dispatches virtually: a subclass that overrides just getTargetProperty has its property
    // returned here too, and with neither overridden the result is null.
    return getTargetProperty(baseId, bindingName);
}

} // namespace kvon::DesignGeometry
