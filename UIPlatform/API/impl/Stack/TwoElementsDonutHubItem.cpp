/*
 * Keeps the item's values in named properties and mirrors them onto a Qt widget that draws them. A
 * setter on the item writes the property store only; setWidgetValue is the step that carries a
 * value on to the impl, which sets the Qt property of the hosted widget. Getters read the store
 * and never ask the widget. The same name strings link creation, getters, setters and the
 * dispatch, so a renamed property has to change in all of them.
 */
#include <UIPlatform/API/impl/Stack/TwoElementsDonutHubItem.h>

#include <UIPlatform/API/Qt/TwoElementsDonutHubItemQWidget.h>
#include <UIPlatform/API/Qt/UIPlatformQWindow.h>
#include <UIPlatform/API/WidgetImpl.h>

namespace kvon::uiplatform::stack {

using kvon::Dom;
using kvon::Platform::Properties::Property;

// TwoElementsDonutHubItemImpl

TwoElementsDonutHubItemImpl::TwoElementsDonutHubItemImpl(const std::string& name)
    : HubButtonItemImpl(std::make_unique<TwoElementsDonutHubItemQWidget>(qt::UIPlatformQWindow::FindToplevelWidget(nullptr)),
                        L"IconHubItem.qss", name)
{
}

TwoElementsDonutHubItemImpl::~TwoElementsDonutHubItemImpl() = default;

// Gives null when no widget is hosted or when it is of another type, so each caller checks the
// result and does nothing in that case.
TwoElementsDonutHubItemQWidget* TwoElementsDonutHubItemImpl::donut() const
{
    return dynamic_cast<TwoElementsDonutHubItemQWidget*>(getHostedQWidget());
}

// The value is passed on unchanged, with no clamping: 0.25 set on the item arrives as 0.25. The Qt
// property name here is spelled differently from the item's own "donutPercentage"; the two are
// separate keys. QObject::setProperty takes names at run time, so the compiler does not check
// them.
void TwoElementsDonutHubItemImpl::setDonutPercentage(double value)
{
    if (TwoElementsDonutHubItemQWidget* widget = donut())
        widget->setProperty("donutPersentage", value);
}

// Shared by the four text setters. The name is the Qt property on the widget, and the text is
// taken as UTF-8.
void TwoElementsDonutHubItemImpl::setText(const char* name, const std::string& text)
{
    if (TwoElementsDonutHubItemQWidget* widget = donut())
        widget->setProperty(name, QString::fromStdString(text));
}

void TwoElementsDonutHubItemImpl::setTopTitle(const std::string& text)
{
    setText("topTitle", text);
}

void TwoElementsDonutHubItemImpl::setTopValue(const std::string& text)
{
    setText("topValue", text);
}

void TwoElementsDonutHubItemImpl::setBottomTitle(const std::string& text)
{
    setText("bottomTitle", text);
}

void TwoElementsDonutHubItemImpl::setBottomValue(const std::string& text)
{
    setText("bottomValue", text);
}

// Sets the flag on the widget and drives the animation by hand, so both have to change together
// here.
void TwoElementsDonutHubItemImpl::setIsRunning(bool running)
{
    TwoElementsDonutHubItemQWidget* widget = donut();
    if (!widget)
        return;
    widget->setProperty("isRunning", running);
    if (running)
        widget->donutOptions().busyAnimation.start();
    else
        widget->donutOptions().busyAnimation.stop();
}

// TwoElementsDonutHubItem

TwoElementsDonutHubItem::TwoElementsDonutHubItem(const std::string& name)
    : PrimaryHubItem(std::make_unique<TwoElementsDonutHubItemImpl>(name))
{
    // The initial values also fix the kind of each property: a number, four texts and a flag. The
    // names are the ones setWidgetValue compares against.
    m_donutPercentage = createProperty("donutPercentage", Dom(0.0), Property::ReadWrite);
    m_topTitle = createProperty("topTitle", Dom(std::string()), Property::ReadWrite);
    m_topValue = createProperty("topValue", Dom(std::string()), Property::ReadWrite);
    m_bottomTitle = createProperty("bottomTitle", Dom(std::string()), Property::ReadWrite);
    m_bottomValue = createProperty("bottomValue", Dom(std::string()), Property::ReadWrite);
    m_isRunning = createProperty("isRunning", Dom(false), Property::ReadWrite);
}

TwoElementsDonutHubItem::~TwoElementsDonutHubItem() = default;

std::string TwoElementsDonutHubItem::getType() const
{
    return "TwoElementsDonutHubItem";
}

// Reads the stored property, so the answer does not depend on the widget being there. The 0.0 is
// the fallback for a value that gives no number.
double TwoElementsDonutHubItem::getDonutPercentage() const
{
    return getPropertyValue("donutPercentage").asDouble(0.0);
}

// Changes the stored value only; the ring follows through setWidgetValue. The result is whatever
// setPropertyValue reports.
bool TwoElementsDonutHubItem::setDonutPercentage(double value)
{
    return setPropertyValue("donutPercentage", Dom(value));
}

std::string TwoElementsDonutHubItem::getTopTitle() const
{
    return getPropertyValue("topTitle").asString();
}

std::string TwoElementsDonutHubItem::getTopValue() const
{
    return getPropertyValue("topValue").asString();
}

std::string TwoElementsDonutHubItem::getBottomTitle() const
{
    return getPropertyValue("bottomTitle").asString();
}

std::string TwoElementsDonutHubItem::getBottomValue() const
{
    return getPropertyValue("bottomValue").asString();
}

bool TwoElementsDonutHubItem::setTopTitle(const std::string& text)
{
    return setPropertyValue("topTitle", Dom(text));
}

bool TwoElementsDonutHubItem::setTopValue(const std::string& text)
{
    return setPropertyValue("topValue", Dom(text));
}

bool TwoElementsDonutHubItem::setBottomTitle(const std::string& text)
{
    return setPropertyValue("bottomTitle", Dom(text));
}

bool TwoElementsDonutHubItem::setBottomValue(const std::string& text)
{
    return setPropertyValue("bottomValue", Dom(text));
}

bool TwoElementsDonutHubItem::getIsRunning() const
{
    return getPropertyValue("isRunning").asBool(false);
}

bool TwoElementsDonutHubItem::setIsRunning(bool running)
{
    return setPropertyValue("isRunning", Dom(running));
}

// Sends a property value to the matching impl setter and leaves names it does not know to the base
// class. The impl is used without a null check, so it has to exist whenever this runs. A new
// property needs its own branch here, or its value goes to the base class instead of the ring
// widget.
void TwoElementsDonutHubItem::setWidgetValue(const std::string& name, const Dom& value)
{
    TwoElementsDonutHubItemImpl* impl = getImpl();
    if (name == "donutPercentage")
        impl->setDonutPercentage(value.asDouble(0.0));
    else if (name == "topTitle")
        impl->setTopTitle(value.asString());
    else if (name == "topValue")
        impl->setTopValue(value.asString());
    else if (name == "bottomTitle")
        impl->setBottomTitle(value.asString());
    else if (name == "bottomValue")
        impl->setBottomValue(value.asString());
    else if (name == "isRunning")
        impl->setIsRunning(value.asBool(false));
    else
        PrimaryHubItem::setWidgetValue(name, value);
    // Reached after every branch, base class properties included, so one repaint request covers
    // them all. A hidden item skips it, since Qt paints a widget when it is shown.
    if (!isHidden())
        if (QWidget* widget = getQWidget())
            widget->update();
}

// The cast is unchecked and holds because the constructor hands the base a
// TwoElementsDonutHubItemImpl. Passing another impl type there would make every call through this
// pointer undefined.
TwoElementsDonutHubItemImpl* TwoElementsDonutHubItem::getImpl() const
{
    return static_cast<TwoElementsDonutHubItemImpl*>(PrimaryHubItem::getImpl());
}

} // namespace kvon::uiplatform::stack
