/*
 * Holds a set of setting values per view and swaps them in and out of the shared live properties
 * in the attribute registry. The constructor seeds an item per registered attribute; activate()
 * pushes the stored values into the live properties and then listens to them, so later live
 * changes flow back into the items and mark the view dirty. While a view is active, writes through
 * setValue() and resetToDefault() take that same route instead of touching the items directly.
 * deactivate() stops the listening and leaves the live values as they stand, so the previous view
 * has to be deactivated before another is activated, or it would record the new view's values as
 * its own.
 */
#include "DesignView.h"

#include "DesignViewAttributes.h"

#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/StringUtils.h>

#include <QCoreApplication>

namespace kvon {

namespace {

const char* const designViewDefaultIcon = "dv_menu_custom_view";

// Works on UTF-8 bytes, hence the unsigned char: in "é" the first byte is 0xC3, which as a signed
// char would be -61, fall below 0x20 and get the name refused.
bool designViewHasControlChar(const std::string& text)
{
    for (const unsigned char c : text)
        if (c < 0x20 || c == 0x7F)
            return true;
    return false;
}

} // namespace

DesignView::DesignView(DesignViewAttributes* registry, const std::string& id, const std::string& name,
                       const std::string& icon)
    : m_registry(registry)
    , m_id(id)
    , m_displayName(std::make_unique<Property>(nullptr, "DESIGN_VIEW_NAME", name.empty() ? Dom() : Dom(name),
                                               Property::ReadWrite))
    , m_iconName(std::make_unique<Property>(nullptr, "DESIGN_VIEW_ICON",
                                            Dom(icon.empty() ? std::string(designViewDefaultIcon) : icon),
                                            Property::ReadWrite))
    , m_active(std::make_unique<Property>(nullptr, "DESIGN_VIEW_ACTIVE", Dom(false), Property::ReadWrite))
{
    // Value and default both start from the registry's default, so a fresh view counts as
    // unchanged. Without a registry the view has no items and the lookups return null.
    if (m_registry)
        m_registry->foreachHandler([this](DesignViewAttribute* attribute) {
            const Dom& value = attribute->defaultProperty->getValue();
            m_items[attribute->id] = std::make_unique<ConfigItem>(ConfigItem{value, value});
        });
    // An accepted rename is a change the files must save.
    m_displayName->bindChanging(this, [this](const Property* property, const Dom& value, bool* cancel) {
        // A value that is not a string becomes empty text here and is refused with the empty
        // names. The name given to the constructor skips this check, as it is set before the
        // binding exists.
        const std::string text = value.isString() ? value.asString() : std::string();
        if (value == property->getValue() || text.empty() || designViewHasControlChar(text)) {
            if (cancel)
                *cancel = true;
            return;
        }
        m_dirty = true;
    });
}

DesignView::DesignView(DesignViewAttributes* registry, const std::string& id)
    : DesignView(registry, id, std::string(), std::string())
{
}

DesignView::DesignView(const DesignView& source)
    : DesignView(source.m_registry, ToUtf8(StringUtils::CreateGuid()))
{
    m_dirty = true;
    // Replaces the registry defaults that the delegated constructor filled in. Ids the registry
    // does not know are copied too, though getValue() hides them.
    for (const auto& [id, item] : source.m_items)
        m_items[id] = std::make_unique<ConfigItem>(ConfigItem{item->value, item->value});
}

DesignView::~DesignView() = default;

std::string DesignView::getDisplayName() const
{
    const Dom& value = m_displayName->getValue();
    return value.isString() ? value.asString() : std::string();
}

std::string DesignView::displayNameLocalized() const
{
    // A custom view's name is the user's own text and is returned as typed; a preset's name serves
    // as the lookup key for the translation.
    if (isCustomView())
        return getDisplayName();
    const std::string name = getDisplayName();
    return QCoreApplication::translate("DesignViewModule", name.c_str()).toStdString();
}

bool DesignView::setDisplayName(const std::string& name)
{
    // The property takes an equal value silently; a rename to the same name
    // is refused like the other refused names.
    const Dom value(name);
    return !name.empty() && value != m_displayName->getValue() && m_displayName->setValue(value);
}

bool DesignView::setIconName(const std::string& name)
{
    return !name.empty() && m_iconName->setValue(Dom(name));
}

std::string DesignView::displayIconNameExtended() const
{
    const Dom& value = m_iconName->getValue();
    std::wstring icon = Utf8ToW(value.isString() ? value.asString() : std::string());
    // Only a name with an extension is treated as a file. "forest.png" that does not exist as
    // given is joined to the additional image folder, while a plain resource name such as
    // "dv_menu_custom_view" passes through unchanged.
    if (!icon.empty() && !File::GetExtensionName(icon).empty() && !File::Exists(icon) &&
        !m_additionalImageDir.empty())
        icon = File::ConcatPaths(Utf8ToW(m_additionalImageDir), icon);
    return ToUtf8(icon);
}

bool DesignView::isActive() const
{
    return m_active->getValue().asBool(false);
}

bool DesignView::hasAttribute(const std::string& id) const
{
    return m_registry && m_registry->hasAttribute(id);
}

DesignView::ConfigItem* DesignView::getConfigItem(const std::string& id) const
{
    const auto it = m_items.find(id);
    return it == m_items.end() ? nullptr : it->second.get();
}

const Dom& DesignView::getValue(const std::string& id) const
{
    // An id must be known to the registry and have an item here; otherwise the result refers to
    // m_null, so callers get a null value rather than a dangling reference.
    const ConfigItem* item = hasAttribute(id) ? getConfigItem(id) : nullptr;
    return item ? item->value : m_null;
}

const Dom& DesignView::getDefaultValue(const std::string& id) const
{
    const ConfigItem* item = hasAttribute(id) ? getConfigItem(id) : nullptr;
    return item ? item->defaultValue : m_null;
}

bool DesignView::setValue(const std::string& id, const Dom& value)
{
    DesignViewAttribute* attribute = m_registry ? m_registry->getAttributeByID(id) : nullptr;
    if (!attribute)
        return false;
    // The live property is the master while the view is active. The handler bound in activate()
    // copies the change into the item and sets the dirty flag; an inactive view's item is written
    // directly and the flag stays as it was.
    if (isActive()) {
        attribute->setValue(value);
        return true;
    }
    ConfigItem* item = getConfigItem(id);
    if (!item)
        return false;
    item->value = value;
    return true;
}

bool DesignView::setDefaultValue(const std::string& id, const Dom& value)
{
    ConfigItem* item = hasAttribute(id) ? getConfigItem(id) : nullptr;
    if (!item)
        return false;
    item->defaultValue = value;
    return true;
}

bool DesignView::isDefault(const std::string& id) const
{
    const ConfigItem* item = getConfigItem(id);
    if (!item)
        return false;
    // A null default means this view has none of its own, so the attribute decides.
    if (item->defaultValue.isNull()) {
        const DesignViewAttribute* attribute = m_registry ? m_registry->getAttributeByID(id) : nullptr;
        return attribute && attribute->isDefault();
    }
    return item->defaultValue == item->value;
}

bool DesignView::isEnabled(const std::string& id) const
{
    if (!getConfigItem(id))
        return false;
    const DesignViewAttribute* attribute = m_registry ? m_registry->getAttributeByID(id) : nullptr;
    return attribute && attribute->isEnabled();
}

void DesignView::resetToDefault()
{
    if (isCustomView())
        return;
    const bool activeNow = isActive();
    for (const auto& [id, item] : m_items) {
        DesignViewAttribute* attribute = m_registry ? m_registry->getAttributeByID(id) : nullptr;
        if (!attribute)
            continue;
        // The bound handler updates the item's value in place and does not add or remove items, so
        // the loop over m_items stays valid.
        if (activeNow)
            attribute->setValue(item->defaultValue);
        else
            item->value = item->defaultValue;
    }
}

void DesignView::activate()
{
    if (isActive() || !m_registry)
        return;
    m_registry->foreachHandler([this](DesignViewAttribute* attribute) {
        ConfigItem* item = getConfigItem(attribute->id);
        if (!item)
            return;
        // Set before binding, so that loading the view's own values is not taken for a user change
        // and does not make it dirty.
        attribute->viewProperty->setValue(item->value);
        attribute->viewProperty->bindChanged(this, [this, id = attribute->id](const Property*, const Dom& value) {
            ConfigItem* changed = getConfigItem(id);
            // An equal value is dropped: with 0.5 stored, a notification of 0.5 leaves the view
            // clean, while 0.6 is stored and marks it dirty.
            if (!changed || changed->value == value)
                return;
            changed->value = value;
            m_dirty = true;
        });
    });
    // Announced last, so listeners to the active property find the live values already switched.
    m_active->setValue(Dom(true));
}

void DesignView::deactivate()
{
    if (!isActive())
        return;
    // The view is the binding key, so this removes its own handlers and leaves those of other
    // listeners.
    if (m_registry)
        m_registry->foreachHandler([this](DesignViewAttribute* attribute) { attribute->viewProperty->unbind(this); });
    m_active->setValue(Dom(false));
}

void DesignView::setAdditionalImageDir(const std::wstring& folder)
{
    m_additionalImageDir = ToUtf8(folder);
}

QString DesignView::tr(const char* text, const char* disambiguation, int count)
{
    return QCoreApplication::translate("DesignViewModule", text, disambiguation, count);
}

QString DesignView::trUtf8(const char* text, const char* disambiguation, int count)
{
    return QCoreApplication::translate("DesignViewModule", text, disambiguation, count);
}

} // namespace kvon
