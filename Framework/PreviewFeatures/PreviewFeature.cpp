#include "PreviewFeature.h"

namespace kvon {

PreviewFeature::PreviewFeature(const std::string& id, const std::string& name, const std::string& thumbnailPath,
                               const std::string& description, bool isEntitlementPreview)
    : m_name(nullptr, "PreviewFeature.name", Dom(name))
    , m_description(nullptr, "PreviewFeature.description", Dom(description))
    , m_available(nullptr, "PreviewFeature.available", Dom(true))
    , m_enabled(nullptr, "PreviewFeature.enabled", Dom(false))
    , m_id(id)
    , m_thumbnailPath(thumbnailPath)
    , m_isEntitlementPreview(isEntitlementPreview)
{
    // An unavailable feature cannot be switched on...
    m_enabled.bindChanging(this, [this](const Property*, const Dom& value, bool* cancel) {
        if (cancel && value.asBool() && !isAvailable())
            *cancel = true;
    });
    // ...and losing availability switches it off.
    m_available.bindChanged(this, [this](const Property*, const Dom& value) {
        if (!value.asBool() && isEnabled())
            m_enabled.setValue(Dom(false));
    });
}

PreviewFeature::~PreviewFeature() = default;

std::string PreviewFeature::getName() const
{
    return m_name.getValue().asString();
}

std::string PreviewFeature::getDescription() const
{
    return m_description.getValue().asString();
}

bool PreviewFeature::isAvailable() const
{
    return m_available.getValue().asBool();
}

bool PreviewFeature::isEnabled() const
{
    return m_enabled.getValue().asBool();
}

void PreviewFeature::setName(const std::string& name)
{
    m_name.setValue(Dom(name));
}

void PreviewFeature::setDescription(const std::string& description)
{
    m_description.setValue(Dom(description));
}

void PreviewFeature::setAvailable(bool available)
{
    m_available.setValue(Dom(available));
}

bool PreviewFeature::setEnabled(bool enabled)
{
    return m_enabled.setValue(Dom(enabled));
}

} // namespace kvon
