#include <UIPlatform/API/ListSectionRow.h>

#include <UIPlatform/API/Command.h>
#include <UIPlatform/API/impl/Panel/ListSectionRowImpl.h>

namespace kvon::uiplatform::listsection {

using kvon::Dom;

ListSectionRow::ListSectionRow(const WidgetPtr& item, const std::string& name, const std::wstring& qss)
    : ListSectionRow(item, name, qss, nullptr)
{
}

ListSectionRow::ListSectionRow(const WidgetPtr& item, const std::string& name, const std::wstring& qss,
                               QWidget* host)
    : ContainerWidget(std::make_unique<kvon::ListSectionRowImpl>(qss, host))
{
    setName(name);
    if (item)
        addItem(item);
    createProperty("selected", Dom(false), Property::ReadWrite);
    createProperty("enabled", Dom(true), Property::ReadWrite);
    createProperty("key", Dom(name), Property::ReadWrite);
    createProperty("visibility", Dom(true), Property::ReadWrite);
    // An event property: every click runs its handlers, though the value stays null.
    createProperty("clicked", Property::Write);
    m_implSubscriptions += getImpl()->rowClicked.connect([this] {
        setPropertyValue("clicked", Dom());
        rowClicked.emit(true, *this);
    });
}

ListSectionRow::~ListSectionRow()
{
    rowClicked.disconnect_all(false);
    signals::disconnect_all(m_implSubscriptions, false);
}

std::string ListSectionRow::getType() const
{
    return "ListSectionRow";
}

kvon::ListSectionRowImpl* ListSectionRow::getImpl() const
{
    return static_cast<kvon::ListSectionRowImpl*>(ContainerWidget::getImpl());
}

void ListSectionRow::addItem(const WidgetPtr& item)
{
    if (!item)
        return;
    addChild(item);
    item->buildURI();
}

void ListSectionRow::removeItem(const WidgetPtr& item)
{
    removeChild(item);
}

std::shared_ptr<widget::Widget::Property> ListSectionRow::key() const { return getProperty("key"); }
std::string ListSectionRow::getKey() const { return getPropertyValue("key").asString(); }

void ListSectionRow::setKey(const std::string& key)
{
    if (!getProperty("key"))
        createProperty("key", Property::ReadWrite);
    setPropertyValue("key", Dom(key));
}

std::shared_ptr<widget::Widget::Property> ListSectionRow::enabled() const { return getProperty("enabled"); }
std::shared_ptr<widget::Widget::Property> ListSectionRow::visible() const { return getProperty("visibility"); }
bool ListSectionRow::isEnabled() const { return getPropertyValue("enabled").asBool(false); }
bool ListSectionRow::isSelected() const { return getPropertyValue("selected").asBool(false); }
bool ListSectionRow::isVisible() const { return getPropertyValue("visibility").asBool(false); }
bool ListSectionRow::setEnabled(bool enabled) { return setPropertyValue("enabled", Dom(enabled)); }
bool ListSectionRow::setSelected(bool selected) { return setPropertyValue("selected", Dom(selected)); }
bool ListSectionRow::setVisible(bool visible) { return setPropertyValue("visibility", Dom(visible)); }

bool ListSectionRow::bind(service::Command& command)
{
    return bindClickToCommand(command, enabled());
}

bool ListSectionRow::unbind(service::Command& command)
{
    return unbindClickFromCommand(command, enabled());
}

void ListSectionRow::setWidgetValue(const std::string& name, const Dom& value)
{
    kvon::ListSectionRowImpl* impl = getImpl();
    if (name == "selected")
        impl->setSelected(value.asBool(false));
    else if (name == "enabled")
        impl->setEnabled(value.asBool(false));
    else if (name == "visibility")
        impl->setExplicitVisible(value.asBool(false));
    else if (name == "key" || name == "clicked")
        return;
    else if (!_setToolTipValue(name, value))
        propertyNotImplemented(name);
}

} // namespace kvon::uiplatform::listsection
