#include <UIPlatform/API/impl/Dropdown/DropdownRow.h>

#include <UIPlatform/API/Command.h>
#include <UIPlatform/API/impl/Dropdown/DropdownRowImpl.h>
#include <UIPlatform/API/impl/Dropdown/DropdownRowQWidget.h>

namespace kvon::uiplatform::dropdown {

DropdownRow::DropdownRow(const std::shared_ptr<widget::Widget>& item, Dropdown::Style style,
                         const std::wstring& configStyleSheet, const std::string& name)
    : ContainerWidget(std::make_unique<kvon::DropdownRowImpl>(style, configStyleSheet))
{
    setName(name);
    if (item)
        addItem(item);
    createProperty("selected", kvon::Dom(false), Property::ReadWrite);
    createProperty("enabled", kvon::Dom(true), Property::ReadWrite);
    createProperty("visible", kvon::Dom(true), Property::ReadWrite);
    createProperty("clicked", kvon::Dom(), Property::ReadWrite);
    m_implSubscriptions += getImpl()->clicked.connect([this] { onClicked(); });
}

DropdownRow::~DropdownRow()
{
    signals::disconnect_all(m_implSubscriptions, false);
}

kvon::DropdownRowImpl* DropdownRow::getImpl() const
{
    return static_cast<kvon::DropdownRowImpl*>(Widget::getImpl());
}

std::string DropdownRow::getType() const
{
    return "DropdownRow";
}

bool DropdownRow::getVisible() const
{
    return getPropertyValue("visible").asBool(false);
}

void DropdownRow::addItem(const std::shared_ptr<widget::Widget>& item)
{
    if (!item)
        return;
    addChild(item);
    item->buildURI();
}

void DropdownRow::addSection(const std::shared_ptr<widget::Widget>& section)
{
    getImpl()->hideSpacers();
    addItem(section);
}

void DropdownRow::removeItem(const std::shared_ptr<widget::Widget>& item)
{
    removeChild(item);
}

std::string DropdownRow::getKey() const
{
    return getPropertyValue("key").asString("");
}

std::string DropdownRow::getText() const
{
    return getPropertyValue("text").asString("");
}

void DropdownRow::setTextProperty(const char* name, const std::string& value)
{
    if (!getProperty(name))
        createProperty(name, kvon::Dom(value), Property::ReadWrite);
    else
        setPropertyValue(name, kvon::Dom(value));
}

void DropdownRow::setKey(const std::string& key)
{
    setTextProperty("key", key);
}

void DropdownRow::setText(const std::string& text)
{
    setTextProperty("text", text);
}

bool DropdownRow::isSelected() const
{
    return getPropertyValue("selected").asBool(false);
}

bool DropdownRow::setSelected(bool selected)
{
    return setPropertyValue("selected", kvon::Dom(selected));
}

bool DropdownRow::isEnabled() const
{
    return getPropertyValue("enabled").asBool(false);
}

bool DropdownRow::setEnabled(bool enabled)
{
    return setPropertyValue("enabled", kvon::Dom(enabled));
}

void DropdownRow::setVisible(bool visible)
{
    setPropertyValue("visible", kvon::Dom(visible));
}

DropdownRow::Property* DropdownRow::visible() const
{
    return getProperty("visible").get();
}

std::shared_ptr<DropdownRow::Property> DropdownRow::enabled() const
{
    return getProperty("enabled");
}

void DropdownRow::onClicked()
{
    // An event property: writing null again still runs its listeners.
    if (auto clickedProperty = getProperty("clicked")) {
        clickedProperty->setValue(kvon::Dom(0));
        clickedProperty->setValue(kvon::Dom());
    }
    rowClicked.emit(true, *this);
}

bool DropdownRow::bind(service::Command& command)
{
    if (!enabled()->bind(command.enabled(), true))
        return false;
    service::Command* target = &command;
    getProperty("clicked")->bindChanged(target, [target](const Property*, const kvon::Dom& value) {
        if (value.isNull())
            target->trigger();
    });
    return true;
}

bool DropdownRow::unbind(service::Command& command)
{
    if (!getProperty("clicked")->unbind(static_cast<const void*>(&command)))
        return false;
    return enabled()->unbind(command.enabled());
}

void DropdownRow::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    if (name == "selected")
        getImpl()->setSelected(value.asBool(false));
    else if (name == "enabled")
        getImpl()->setEnabled(value.asBool(false));
    else if (name == "visible") {
        if (getParent())
            getImpl()->setVisible(value.asBool(false));
    } else if (name == "key" || name == "text" || name == "clicked")
        return;
    else
        _setToolTipValue(name, value);
}

} // namespace kvon::uiplatform::dropdown
