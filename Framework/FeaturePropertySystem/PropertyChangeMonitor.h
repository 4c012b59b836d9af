#pragma once

// Which of the watched properties are inside a change of their value (the
// change announced and not yet stored).

#include <set>

namespace kvon {
namespace Platform::Properties {
class Property;
}

namespace DesignGeometry {

class PropertyChangeMonitor {
public:
    using Property = Platform::Properties::Property;

    PropertyChangeMonitor() = default;
    virtual ~PropertyChangeMonitor();
    PropertyChangeMonitor(const PropertyChangeMonitor&) = delete;
    PropertyChangeMonitor& operator=(const PropertyChangeMonitor&) = delete;

    void watch(Property* property);
    void unwatch(Property* property);
    // Unbinds from every watched property.
    void clear();
    bool isChanging(const Property* property) const { return m_changing.count(property) > 0; }

private:
    std::set<const Property*> m_changing;
    std::set<Property*> m_watched;
};

} // namespace DesignGeometry
} // namespace kvon
