#pragma once

// A design view: a named visual preset of the 3-D view, one value per
// design-view attribute. While active, the live attribute values show the
// view's values and every live change is written back and makes the view
// dirty, so the design-view files save it later.
//
// Main thread only.

#include <Oriv_Platform/Properties/Property.h>

#include <QString>

#include <map>
#include <memory>
#include <string>

namespace kvon {

class DesignViewAttributes;
class DesignViewIO;
class DesignViewModule;

class DesignView {
public:
    using Property = Platform::Properties::Property;

    struct ConfigItem {
        Dom value;
        Dom defaultValue;
    };

    DesignView(DesignViewAttributes* registry, const std::string& id, const std::string& name,
               const std::string& icon);
    DesignView(DesignViewAttributes* registry, const std::string& id);
    // A new dirty custom view with a new id and the source's current values
    // as both its values and its defaults; no name, the default icon.
    DesignView(const DesignView& source);
    DesignView& operator=(const DesignView&) = delete;
    virtual ~DesignView();

    const std::string& id() const { return m_id; }
    Property* displayName() const { return m_displayName.get(); }
    Property* iconName() const { return m_iconName.get(); }
    Property* active() const { return m_active.get(); }

    std::string getDisplayName() const;
    std::string displayNameLocalized() const;
    bool setDisplayName(const std::string& name);
    bool setIconName(const std::string& name);
    std::string displayIconNameExtended() const;

    int priority() const { return m_priority; }
    void setPriority(int priority) { m_priority = priority; }
    bool isDirty() const { return m_dirty; }
    bool isActive() const;
    bool isCustomView() const { return !m_preset; }

    bool hasAttribute(const std::string& id) const;
    const Dom& getValue(const std::string& id) const;
    const Dom& getDefaultValue(const std::string& id) const;
    bool setValue(const std::string& id, const Dom& value);
    bool setDefaultValue(const std::string& id, const Dom& value);
    // A preset back to its shipped values; nothing for a custom view.
    void resetToDefault();

    static QString tr(const char* text, const char* disambiguation = nullptr, int count = -1);
    static QString trUtf8(const char* text, const char* disambiguation = nullptr, int count = -1);

protected:
    friend class DesignViewIO;
    friend class DesignViewModule;

    void setDirty(bool dirty) { m_dirty = dirty; }
    bool isDefault(const std::string& id) const;
    bool isEnabled(const std::string& id) const;
    void activate();
    void deactivate();
    void setAdditionalImageDir(const std::wstring& folder);
    void setPreset(bool preset) { m_preset = preset; }

private:
    ConfigItem* getConfigItem(const std::string& id) const;

    DesignViewAttributes* m_registry;
    std::string m_id;
    std::unique_ptr<Property> m_displayName;
    std::unique_ptr<Property> m_iconName;
    std::unique_ptr<Property> m_active;
    int m_priority = 0;
    bool m_dirty = false;
    bool m_preset = false;
    std::string m_additionalImageDir;
    std::map<std::string, std::unique_ptr<ConfigItem>> m_items;
    const Dom m_null;
};

} // namespace kvon
