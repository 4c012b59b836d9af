#include <UIPlatform/API/LabeledLinkButton.h>

#include <UIPlatform/API/impl/Widget/LabeledLinkButtonImpl.h>

#include <typeinfo>

namespace kvon::uiplatform::controls {

namespace {

const bool g_labeledLinkButtonSampleRegistered =
    widget::Widget::RegisterClassName(typeid(LabeledLinkButton), &LabeledLinkButton::CreateSample);

} // namespace

LabeledLinkButton::LabeledLinkButton(const std::string& title, const std::string& linkText,
                                     const std::string& tooltip, const std::string& name)
    : Widget(std::make_unique<kvon::LabeledLinkButtonImpl>())
{
    createProperty("title", kvon::Dom(title), Property::ReadWrite);
    createProperty("linkText", kvon::Dom(linkText), Property::ReadWrite);
    createProperty("tooltip", kvon::Dom(tooltip), Property::ReadWrite);
    createProperty("enabled", kvon::Dom(true), Property::ReadWrite);
    // The implementation lives as long as this control.
    getImpl()->clicked.connect([this] { clicked.emit(true); });
    setName(name);
}

LabeledLinkButton::~LabeledLinkButton()
{
    getImpl()->clicked.disconnect_all(true);
    clicked.disconnect_all(true);
}

widget::Widget* LabeledLinkButton::CreateSample()
{
    return new LabeledLinkButton("Initiate self destruction sequence", "Click me",
                                 "The world will come to a screeching halt", "sample");
}

std::string LabeledLinkButton::getType() const
{
    return "LabeledLinkButton";
}

kvon::LabeledLinkButtonImpl* LabeledLinkButton::getImpl() const
{
    return static_cast<kvon::LabeledLinkButtonImpl*>(Widget::getImpl());
}

bool LabeledLinkButton::setToolTip(const std::string& text)
{
    return getImpl()->setToolTip(text);
}

std::shared_ptr<LabeledLinkButton::Property> LabeledLinkButton::title() const { return getProperty("title"); }
std::shared_ptr<LabeledLinkButton::Property> LabeledLinkButton::linkText() const { return getProperty("linkText"); }
std::string LabeledLinkButton::getTitle() const { return getPropertyValue("title").asString(); }
bool LabeledLinkButton::setTitle(const std::string& title) { return setPropertyValue("title", kvon::Dom(title)); }
std::string LabeledLinkButton::getLinkText() const { return getPropertyValue("linkText").asString(); }
void LabeledLinkButton::setLinkText(const std::string& text) { setPropertyValue("linkText", kvon::Dom(text)); }
bool LabeledLinkButton::getEnabled() const { return getPropertyValue("enabled").asBool(false); }
void LabeledLinkButton::setEnabled(bool enabled) { setPropertyValue("enabled", kvon::Dom(enabled)); }

void LabeledLinkButton::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    kvon::LabeledLinkButtonImpl* impl = getImpl();
    if (name == "title")
        impl->setTitle(value.asString());
    else if (name == "linkText")
        impl->setLinkText(value.asString());
    else if (name == "enabled")
        impl->setEnabled(value.asBool(false));
    else if (!_setToolTipValue(name, value))
        propertyNotImplemented(name);
}

} // namespace kvon::uiplatform::controls
