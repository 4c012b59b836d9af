/*
 * Manages a titled list of rows together with an optional button in its title bar. Title, button
 * and state flags are properties: the setters write them, the getters read them back, and
 * setWidgetValue carries a value to the implementation. Rows are children of the container; a
 * plain widget can be wrapped in a ListSectionRow on its way in. A click on the title button
 * writes the "clicked" property, which commands can be bound to, and then emits a signal that
 * carries the section.
 */
#include <UIPlatform/API/ListSection.h>

#include <UIPlatform/API/Command.h>
#include <UIPlatform/API/ListSectionRow.h>
#include <UIPlatform/API/impl/Panel/ListSectionImpl.h>

#include <QLayout>

namespace kvon::uiplatform::listsection {

using kvon::Dom;

ListSection::ListSection(const std::string& title, bool showTitleBar, const std::string& name, const std::wstring& qss)
    : ContainerWidget(std::make_unique<kvon::ListSectionImpl>(qss))
{
    createProperty("title", Dom(title), Property::ReadWrite);
    createProperty("buttonTitle", Dom(std::string()), Property::ReadWrite);
    // The title bar flag comes from the caller, while the button starts both hidden and disabled,
    // so a caller has to set two properties before it can be used.
    createProperty("showTitleBar", Dom(showTitleBar), Property::ReadWrite);
    createProperty("showButton", Dom(false), Property::ReadWrite);
    createProperty("enableButton", Dom(false), Property::ReadWrite);
    createProperty("enabled", Dom(true), Property::ReadWrite);
    // Created without a value, unlike the flags above it.
    createProperty("visibility", Property::ReadWrite);
    setName(name);
    // An event property: every click runs its handlers, though the value stays null.
    createProperty("clicked", Property::Write);
    // The connection is collected in m_implSubscriptions so that the destructor can drop it; the
    // handler captures `this` and must not outlive the section.
    m_implSubscriptions += getImpl()->titleButtonClicked.connect([this] {
        // Set on every click, so that a bound command triggers every time.
        setPropertyValue("clicked", Dom());
        // Follows the property write, so handlers of "clicked" are served before listeners of the
        // signal. Passing the section lets one listener serve several sections.
        titleButtonClicked.emit(true, *this);
    });
}

ListSection::~ListSection()
{
    titleButtonClicked.disconnect_all(false);
    signals::disconnect_all(m_implSubscriptions, false);
}

std::string ListSection::getType() const
{
    return "ListSection";
}

// The cast is unchecked and holds because the constructor always creates a ListSectionImpl.
kvon::ListSectionImpl* ListSection::getImpl() const
{
    return static_cast<kvon::ListSectionImpl*>(ContainerWidget::getImpl());
}

void ListSection::addRow(RowPtr row)
{
    // A null row is ignored, leaving the list as it was.
    if (!row)
        return;
    addChild(row);
    // Called only once the row is a child of this section.
    row->buildURI();
    repolish();
}

void ListSection::addRows(std::vector<RowPtr> rows)
{
    // The copy turns row pointers into the widget pointers that addChildren takes; both share
    // ownership of the same rows.
    addChildren(std::vector<WidgetPtr>(rows.begin(), rows.end()));
    // Runs after the whole batch has been added; null entries are passed over here.
    for (const RowPtr& row : rows)
        if (row)
            row->buildURI();
}

ListSection::RowPtr ListSection::addAsRow(const WidgetPtr& item, const std::wstring& rowQss)
{
    // An item that is already a row or a whole section is not wrapped: the call returns null and
    // adds nothing. A null item passes this test, since dynamic_cast of a null pointer gives null.
    if (dynamic_cast<ListSectionRow*>(item.get()) || dynamic_cast<ListSection*>(item.get()))
        return nullptr;
    addRow(RowPtr(new ListSectionRow(item, std::string(), rowQss, rowHost())));
    // The new row is fetched back as the last row among the children, so this depends on addRow
    // placing it at the end.
    return getLastRow();
}

void ListSection::addAsRows(const std::vector<WidgetPtr>& items, const std::wstring& rowQss)
{
    std::vector<RowPtr> rows;
    rows.reserve(items.size());
    // Looked up once, as every row of the batch gets the same host.
    QWidget* host = rowHost();
    for (const WidgetPtr& item : items)
        rows.push_back(RowPtr(new ListSectionRow(item, std::string(), rowQss, host)));
    addRows(std::move(rows));
}

// Gives the widget on which the section's layout is installed, for use as the host of new rows;
// null when there is no layout or it belongs to no widget.
QWidget* ListSection::rowHost() const
{
    const QLayout* layout = getImpl()->getLayout();
    return layout ? layout->parentWidget() : nullptr;
}

void ListSection::removeRow(const RowPtr& row)
{
    removeChild(row);
}

void ListSection::removeRows(const std::vector<RowPtr>& rows)
{
    removeChildren(std::vector<WidgetPtr>(rows.begin(), rows.end()));
}

ListSection::RowPtr ListSection::getLastRow() const
{
    // Children need not be rows, so the search runs backwards and skips the others: for row A, row
    // B and a label it returns row B. Without any row the result is null.
    const std::vector<WidgetPtr> children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (auto row = std::dynamic_pointer_cast<ListSectionRow>(*it))
            return row;
    return nullptr;
}

std::shared_ptr<widget::Widget::Property> ListSection::title() const { return getProperty("title"); }
std::shared_ptr<widget::Widget::Property> ListSection::buttonTitle() const { return getProperty("buttonTitle"); }
std::shared_ptr<widget::Widget::Property> ListSection::showTitleBar() const { return getProperty("showTitleBar"); }
std::shared_ptr<widget::Widget::Property> ListSection::titleBarButtonVisibility() const { return getProperty("showButton"); }
std::shared_ptr<widget::Widget::Property> ListSection::titleBarButtonEnabled() const { return getProperty("enableButton"); }
std::shared_ptr<widget::Widget::Property> ListSection::enabled() const { return getProperty("enabled"); }
std::shared_ptr<widget::Widget::Property> ListSection::visibility() const { return getProperty("visibility"); }

// The getters read the stored property and do not ask the implementation. A flag falls back to
// false when its property holds no value.
std::string ListSection::getTitle() const { return getPropertyValue("title").asString(); }
std::string ListSection::getButtonTitle() const { return getPropertyValue("buttonTitle").asString(); }
bool ListSection::getShowTitleBar() const { return getPropertyValue("showTitleBar").asBool(false); }
bool ListSection::isTitleBarButtonVisible() const { return getPropertyValue("showButton").asBool(false); }
bool ListSection::isTitleBarButtonEnabled() const { return getPropertyValue("enableButton").asBool(false); }
bool ListSection::isEnabled() const { return getPropertyValue("enabled").asBool(false); }
bool ListSection::isVisible() const { return getPropertyValue("visibility").asBool(false); }

// The setters only write the property and return what setPropertyValue reports.
bool ListSection::setTitle(const std::string& title) { return setPropertyValue("title", Dom(title)); }
bool ListSection::setButtonTitle(const std::string& title) { return setPropertyValue("buttonTitle", Dom(title)); }
bool ListSection::setShowTitleBar(bool show) { return setPropertyValue("showTitleBar", Dom(show)); }
bool ListSection::setTitleBarButtonVisible(bool visible) { return setPropertyValue("showButton", Dom(visible)); }
bool ListSection::setTitleBarButtonEnabled(bool enabled) { return setPropertyValue("enableButton", Dom(enabled)); }
bool ListSection::setEnabled(bool enabled) { return setPropertyValue("enabled", Dom(enabled)); }
bool ListSection::setVisible(bool visible) { return setPropertyValue("visibility", Dom(visible)); }

bool ListSection::bind(service::Command& command)
{
    // The property handed over with the command is "enabled", the state of the section, and not
    // "enableButton". unbind must name the same one to match.
    return bindClickToCommand(command, enabled());
}

bool ListSection::unbind(service::Command& command)
{
    return unbindClickFromCommand(command, enabled());
}

void ListSection::setWidgetValue(const std::string& name, const Dom& value)
{
    // Each branch translates one property into one call on the implementation; flags without a
    // value arrive as false.
    kvon::ListSectionImpl* impl = getImpl();
    // "clicked" has a branch that does nothing, because it is an event with nothing to display;
    // without it, each click would end in propertyNotImplemented. Names unknown here are first
    // offered to the tooltip handling and reported only if that declines them.
    if (name == "title")
        impl->setTitle(value.asString());
    else if (name == "buttonTitle")
        impl->setButtonTitle(value.asString());
    else if (name == "showTitleBar")
        impl->setShowTitleBar(value.asBool(false));
    else if (name == "showButton")
        impl->setShowButton(value.asBool(false));
    else if (name == "enableButton")
        impl->setButtonEnabled(value.asBool(false));
    else if (name == "enabled")
        impl->setEnabled(value.asBool(false));
    else if (name == "visibility")
        impl->setWidgetVisible(value.asBool(false));
    else if (name == "clicked")
        return;
    else if (!_setToolTipValue(name, value))
        propertyNotImplemented(name);
}

} // namespace kvon::uiplatform::listsection
