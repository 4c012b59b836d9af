#include <Oriv_Platform/Properties/PropertyList.h>

namespace kvon::Platform::Properties {

PropertyList::PropertyList() = default;

PropertyList::PropertyList(const PropertyList& other)
{
    copyFrom(other);
}

PropertyList& PropertyList::operator=(const PropertyList& other)
{
    if (this != &other) {
        releaseProperties();
        copyFrom(other);
    }
    return *this;
}

PropertyList::~PropertyList()
{
    releaseProperties();
}

void PropertyList::copyFrom(const PropertyList& other)
{
    for (const auto& [name, property] : other.m_properties)
        m_properties.emplace(name, std::make_shared<Property>(this, name, property->getValue(),
                                                              property->getAccess(), property->m_validator));
}

void PropertyList::releaseProperties()
{
    for (const auto& entry : m_properties)
        if (entry.second->m_owner == this)
            entry.second->m_owner = nullptr;
    m_properties.clear();
}

std::shared_ptr<Property> PropertyList::addProperty(const std::string& name, const Dom& value,
                                                    Property::Access access, Property::Validator validator)
{
    if (m_properties.count(name))
        return nullptr;
    auto property = std::make_shared<Property>(this, name, value, access, std::move(validator));
    m_properties.emplace(name, property);
    return property;
}

std::shared_ptr<Property> PropertyList::addProperty(const std::string& name, Property::Access access,
                                                    Property::Validator validator)
{
    return addProperty(name, Dom(), access, std::move(validator));
}

bool PropertyList::removeProperty(const std::string& name)
{
    const auto it = m_properties.find(name);
    if (it == m_properties.end())
        return false;
    if (it->second->m_owner == this)
        it->second->m_owner = nullptr;
    m_properties.erase(it);
    return true;
}

std::shared_ptr<Property> PropertyList::getProperty(const std::string& name) const
{
    const auto it = m_properties.find(name);
    return it == m_properties.end() ? nullptr : it->second;
}

const PropertyList::Properties& PropertyList::getProperties() const
{
    return m_properties;
}

Dom PropertyList::getPropertyValue(const std::string& name) const
{
    const auto property = getProperty(name);
    return property ? property->getValue() : Dom();
}

bool PropertyList::setPropertyValue(const std::string& name, const Dom& value)
{
    const auto property = getProperty(name);
    return property && !property->isReadOnly() && property->setValue(value);
}

bool PropertyList::setPropertyValueIgnoreReadOnly(const std::string& name, const Dom& value)
{
    const auto property = getProperty(name);
    return property && property->setValue(value);
}

} // namespace kvon::Platform::Properties
