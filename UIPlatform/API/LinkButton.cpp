/*
 * Connects a link-styled button implementation to the widget property system. Text travels from
 * setLinkValue into the "linkValue" property, and setWidgetValue hands a property's value on to
 * the implementation. Clicks travel the other way, from the implementation's signal to the
 * control's own.
 */
#include <UIPlatform/API/LinkButton.h>

#include <UIPlatform/API/impl/Widget/LinkButtonImpl.h>

#include <typeinfo>

namespace kvon::uiplatform::controls {

namespace {

// The constant exists for its initializer, which registers the sample factory under the class's
// type while static objects are set up.
const bool g_linkButtonSampleRegistered =
    widget::Widget::RegisterClassName(typeid(LinkButton), &LinkButton::CreateSample);

} // namespace

LinkButton::LinkButton(const std::string& name) : Widget(std::make_unique<kvon::LinkButtonImpl>())
{
    createProperty("linkValue", Property::ReadWrite);
    createProperty("tooltip", Property::ReadWrite);
    // The implementation lives as long as this control.
    getImpl()->clicked.connect([this] { clicked.emit(true); });
    setName(name);
}

LinkButton::~LinkButton()
{
    // The handler connected in the constructor captures `this` and emits `clicked`, a member that
    // is destroyed before the base class, so the link is cut first.
    getImpl()->clicked.disconnect_all(true);
    clicked.disconnect_all(true);
}

widget::Widget* LinkButton::CreateSample()
{
    auto* button = new LinkButton("sample");
    button->setLinkValue("Trick Or Treat");
    return button;
}

std::string LinkButton::getType() const
{
    return "LinkButton";
}

kvon::LinkButtonImpl* LinkButton::getImpl() const
{
    return static_cast<kvon::LinkButtonImpl*>(Widget::getImpl());
}

std::string LinkButton::getLinkValue() const
{
    return getPropertyValue("linkValue").asString();
}

bool LinkButton::setLinkValue(const std::string& text)
{
    return setPropertyValue("linkValue", kvon::Dom(text));
}

void LinkButton::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    if (name == "linkValue")
        getImpl()->setLinkValue(value.asString());
    else if (!_setToolTipValue(name, value))
        propertyNotImplemented(name);
}

} // namespace kvon::uiplatform::controls
