#pragma once

// The view settings as design-view attributes: each pairs a read-only
// property holding the registered default with the live property that the
// 3-D view, the view-settings panel and the design views bind to. The
// registry is shared by pointer; the design-view module owns it.
//
// Main thread only.

#include <Oriv_Platform/Properties/Property.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

struct DesignViewAttribute {
    using Property = Platform::Properties::Property;

    DesignViewAttribute(const std::string& id, const std::string& group, const Dom& defaultValue, bool writable);
    ~DesignViewAttribute();

    DesignViewAttribute(const DesignViewAttribute&) = delete;
    DesignViewAttribute& operator=(const DesignViewAttribute&) = delete;

    // The live value equals the registered default.
    bool isDefault() const;
    // The live value may be changed by the user.
    bool isEnabled() const;
    // False when the live value already equals `value`; else the live
    // property's verdict.
    bool setValue(const Dom& value);

    std::string id;
    std::string group;
    std::shared_ptr<Property> defaultProperty;
    std::shared_ptr<Property> viewProperty;

private:
    std::string getDefaultValueName() const { return id + "_DEFAULT"; }
    std::string getViewValueName() const { return id + "_VIEW"; }
};

class DesignViewAttributes {
public:
    DesignViewAttributes();
    ~DesignViewAttributes();

    DesignViewAttributes(const DesignViewAttributes&) = delete;
    DesignViewAttributes& operator=(const DesignViewAttributes&) = delete;

    // Null, changing nothing, when the id is registered already.
    DesignViewAttribute* registerDesignViewAttribute(const std::string& id, const std::string& group,
                                                     const Dom& defaultValue, bool writable);
    DesignViewAttribute* getAttributeByID(const std::string& id) const;
    bool hasAttribute(const std::string& id) const { return getAttributeByID(id) != nullptr; }
    // In registration order.
    void foreachHandler(const std::function<void(DesignViewAttribute*)>& handler) const;
    const DesignViewAttribute* operator[](size_t index) const { return m_attributes[index].get(); }
    size_t size() const { return m_attributes.size(); }
    // Deleting an attribute removes every handler bound to its properties.
    void clear();

private:
    std::vector<std::unique_ptr<DesignViewAttribute>> m_attributes;
};

} // namespace kvon
