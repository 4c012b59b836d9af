#pragma once

#include <Oriv_Platform/Properties/Property.h>

#include <string>

namespace kvon {

// A feature offered before its release, which the user switches on or off.
// Its name, description, availability and enabled state are properties that
// the home screen binds to. It cannot be enabled while it is unavailable, and
// becoming unavailable switches it off. Main thread only.
class PreviewFeature {
public:
    using Property = Platform::Properties::Property;

    PreviewFeature(const std::string& id, const std::string& name, const std::string& thumbnailPath,
                   const std::string& description, bool isEntitlementPreview = false);
    ~PreviewFeature();
    PreviewFeature(const PreviewFeature&) = delete;
    PreviewFeature& operator=(const PreviewFeature&) = delete;

    const std::string& getID() const { return m_id; }
    // A Qt resource path.
    const std::string& getThumbnailPath() const { return m_thumbnailPath; }
    // A preview application (under an end-user licence) rather than a preview feature.
    bool isEntitlementPreview() const { return m_isEntitlementPreview; }

    std::string getName() const;
    // HTML text.
    std::string getDescription() const;
    bool isAvailable() const;
    bool isEnabled() const;

    void setName(const std::string& name);
    void setDescription(const std::string& description);
    void setAvailable(bool available);
    // False when the change was refused (enabling while unavailable).
    bool setEnabled(bool enabled);

    Property& name() { return m_name; }
    Property& description() { return m_description; }
    Property& available() { return m_available; }
    Property& enabled() { return m_enabled; }

private:
    Property m_name;
    Property m_description;
    Property m_available;
    Property m_enabled;
    const std::string m_id;
    const std::string m_thumbnailPath;
    const bool m_isEntitlementPreview;
};

} // namespace kvon
