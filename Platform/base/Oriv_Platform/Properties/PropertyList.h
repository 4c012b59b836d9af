#pragma once

// Named properties of one object, ordered by name.
//
// A copy holds fresh properties with the same names, values, access and
// check functions. Hooks, notifications and bindings are not copied: they
// belong to whoever made them for the original (usually holding pointers to
// it), so a copy starts unbound. Properties that outlive their list (others
// may hold them) lose their owner.

#include <Oriv_Platform/Properties/Property.h>

#include <map>
#include <memory>
#include <string>

namespace kvon::Platform::Properties {

class PropertyList {
public:
    using Properties = std::map<std::string, std::shared_ptr<Property>>;

    PropertyList();
    PropertyList(const PropertyList& other);
    PropertyList& operator=(const PropertyList& other);
    virtual ~PropertyList();

    // The new property, or empty when the list has one of that name already.
    std::shared_ptr<Property> addProperty(const std::string& name, const Dom& value, Property::Access access,
                                          Property::Validator validator = Property::Validator());
    // The same for a property that holds no value yet.
    std::shared_ptr<Property> addProperty(const std::string& name, Property::Access access,
                                          Property::Validator validator = Property::Validator());

    // Takes a property out of the list; whoever still holds it keeps it,
    // without owner. False when the list has none of that name.
    bool removeProperty(const std::string& name);

    virtual std::shared_ptr<Property> getProperty(const std::string& name) const;
    virtual const Properties& getProperties() const;

    // Null when the property holds no value or does not exist.
    Dom getPropertyValue(const std::string& name) const;
    // Whether the value was stored; false for a missing or read-only property.
    bool setPropertyValue(const std::string& name, const Dom& value);

protected:
    // setPropertyValue that also writes read-only properties.
    bool setPropertyValueIgnoreReadOnly(const std::string& name, const Dom& value);

private:
    void copyFrom(const PropertyList& other);
    void releaseProperties();

    Properties m_properties;
};

} // namespace kvon::Platform::Properties
