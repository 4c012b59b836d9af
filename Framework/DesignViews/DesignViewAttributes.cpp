#include "DesignViewAttributes.h"

namespace kvon {

using Platform::Properties::Property;

DesignViewAttribute::DesignViewAttribute(const std::string& attributeId, const std::string& attributeGroup,
                                         const Dom& defaultValue, bool writable)
    : id(attributeId)
    , group(attributeGroup)
    , defaultProperty(std::make_shared<Property>(nullptr, getDefaultValueName(), defaultValue, Property::Read))
    , viewProperty(std::make_shared<Property>(nullptr, getViewValueName(), defaultValue,
                                              writable ? Property::ReadWrite : Property::Read))
{
}

DesignViewAttribute::~DesignViewAttribute()
{
    // Others (a panel, the sun-and-sky sliders) may still hold the shared
    // properties; they must no longer reach the views or the model.
    defaultProperty->unbindAll();
    viewProperty->unbindAll();
}

bool DesignViewAttribute::isDefault() const
{
    return viewProperty->getValue() == defaultProperty->getValue();
}

bool DesignViewAttribute::isEnabled() const
{
    return !viewProperty->isReadOnly();
}

bool DesignViewAttribute::setValue(const Dom& value)
{
    if (viewProperty->getValue() == value)
        return false;
    return viewProperty->setValue(value);
}

DesignViewAttributes::DesignViewAttributes() = default;

DesignViewAttributes::~DesignViewAttributes() = default;

DesignViewAttribute* DesignViewAttributes::registerDesignViewAttribute(const std::string& id,
                                                                       const std::string& group,
                                                                       const Dom& defaultValue, bool writable)
{
    if (hasAttribute(id))
        return nullptr;
    m_attributes.push_back(std::make_unique<DesignViewAttribute>(id, group, defaultValue, writable));
    return m_attributes.back().get();
}

DesignViewAttribute* DesignViewAttributes::getAttributeByID(const std::string& id) const
{
    for (const auto& attribute : m_attributes)
        if (attribute->id == id)
            return attribute.get();
    return nullptr;
}

void DesignViewAttributes::foreachHandler(const std::function<void(DesignViewAttribute*)>& handler) const
{
    for (const auto& attribute : m_attributes)
        handler(attribute.get());
}

void DesignViewAttributes::clear()
{
    m_attributes.clear();
}

} // namespace kvon
