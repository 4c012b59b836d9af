/*
 * Publishes a hub's visibility as properties and manages its primary items as child widgets.
 * show() and hide() go through setVisible() to the "visible" property, and setWidgetValue() hands
 * such a value to the implementation. The secondary hub's state flows the other way: a signal of
 * the implementation updates a property that is created read-only, hence the write that ignores
 * this.
 */
#include <UIPlatform/API/impl/Stack/AnalysisHub.h>

#include <UIPlatform/API/impl/Stack/AnalysisHubImpl.h>
#include <UIPlatform/API/impl/Stack/HubItem.h>

#include <QWidget>

namespace kvon::uiplatform::stack {

using kvon::Dom;
using kvon::Platform::Properties::Property;

AnalysisHub::AnalysisHub(std::unique_ptr<AnalysisHubImpl> impl)
    : ContainerWidget(std::move(impl))
{
    m_visible = createProperty("visible", Dom(false), Property::ReadWrite);
    m_secondaryHubVisible = createProperty("secondaryHubVisible", Dom(false), Property::Read);
    m_secondaryConnection = getImpl()->secondaryHubVisibilityChanged.connect(
        [this](bool shown) { setPropertyValueIgnoreReadOnly("secondaryHubVisible", Dom(shown)); });
}

AnalysisHub::~AnalysisHub()
{
    // The handler captures this, so it is disconnected before the items are released; a visibility
    // change during the release then no longer writes to the property.
    m_secondaryConnection.disconnect(false);
    getImpl()->releaseItems();
}

bool AnalysisHub::isDirectChild(const widget::Widget* item) const
{
    for (const WidgetPtr& child : getChildren(false))
        if (child.get() == item)
            return true;
    return false;
}

std::shared_ptr<PrimaryHubItem> AnalysisHub::addPrimaryHubItem(const std::shared_ptr<PrimaryHubItem>& item)
{
    if (!item)
        return item;
    // Adding an item that is already a child does not add it twice, but still makes it visible
    // again.
    if (!isDirectChild(item.get()))
        addChild(item);
    item->setVisible(true);
    return item;
}

void AnalysisHub::removePrimaryHubItem(const std::shared_ptr<PrimaryHubItem>& item)
{
    if (!item)
        return;
    // Unchecked while it may still be a child. An item that is not one is unchecked and hidden all
    // the same.
    item->setChecked(false);
    if (isDirectChild(item.get()))
        removeChild(item);
    item->setVisible(false);
}

std::string AnalysisHub::getType() const
{
    return "AnalysisHub";
}

bool AnalysisHub::getVisible() const
{
    return getPropertyValue("visible").asBool(false);
}

bool AnalysisHub::setVisible(bool visible)
{
    return setPropertyValue("visible", Dom(visible));
}

void AnalysisHub::show()
{
    if (!getVisible())
        setVisible(true);
}

void AnalysisHub::hide()
{
    if (getVisible())
        setVisible(false);
}

bool AnalysisHub::getSecondaryHubVisible() const
{
    return getPropertyValue("secondaryHubVisible").asBool(false);
}

void AnalysisHub::setWidgetValue(const std::string& name, const Dom& value)
{
    if (name == "visible")
        getImpl()->setVisible(value.asBool(false));
    // Any property change requests a repaint, not just "visible".
    if (QWidget* widget = getQWidget())
        widget->update();
}

AnalysisHubImpl* AnalysisHub::getImpl() const
{
    return static_cast<AnalysisHubImpl*>(ContainerWidget::getImpl());
}

} // namespace kvon::uiplatform::stack
