#pragma once

// One captured UI object (widget, menu action, tab, item, web node, gizmo):
// plain data, produced by a driver and owned through shared pointers.

#include <Oriv_Json/Dom.h>

#include <memory>
#include <string>
#include <vector>

namespace kvon::ui {

class UIElement : public std::enable_shared_from_this<UIElement> {
public:
    // Note the order: height first, as stored by the drivers' clients.
    struct Bounds {
        double height = 0;
        double width = 0;
        double x = 0;
        double y = 0;
    };

    static std::shared_ptr<UIElement> Create();
    virtual ~UIElement();

    const std::string& getID() const { return m_id; }
    void setID(const std::string& id) { m_id = id; }
    const std::string& getDriverID() const { return m_driverId; }
    void setDriverID(const std::string& id) { m_driverId = id; }
    const Dom& getDriverData() const { return m_driverData; }
    void setDriverData(const Dom& data) { m_driverData = data; }
    const Dom& getProperties() const { return m_properties; }
    Dom& getProperties() { return m_properties; }
    void setProperties(const Dom& properties) { m_properties = properties; }

    // Adds a property unless the key is empty or already present.
    void pushProperty(std::string key, Dom value) const;

    // These read through the creating member access: a missing key is left
    // behind as null.
    const std::string getName() const;
    void setName(const std::string& name);
    const std::string getType() const;
    void setType(const std::string& type);
    bool getVisible() const;
    void setVisible(bool visible);

    // Null unless all four bounds properties exist.
    std::shared_ptr<const Bounds> getBounds() const;
    // Null removes the four bounds properties.
    void setBounds(std::shared_ptr<const Bounds> bounds);

    std::shared_ptr<const UIElement> getParent() const { return m_parent.lock(); }
    void setParent(const std::shared_ptr<const UIElement>& parent) const { m_parent = parent; }

    const std::vector<std::shared_ptr<const UIElement>>& getChildren() const { return m_children; }
    std::vector<std::shared_ptr<const UIElement>>& getChildren() { return m_children; }
    bool hasChildren() const { return !m_children.empty(); }

    // Children first, then each child's descendants in turn (breadth per
    // level of each branch); the element itself in front when asked.
    std::vector<std::shared_ptr<const UIElement>> getAllChildren(bool includeSelf) const;

protected:
    UIElement();

private:
    std::string m_driverId;
    std::string m_id;
    Dom m_driverData;
    mutable Dom m_properties;
    mutable std::weak_ptr<const UIElement> m_parent;
    std::vector<std::shared_ptr<const UIElement>> m_children;
};

} // namespace kvon::ui
