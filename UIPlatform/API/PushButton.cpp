#include <UIPlatform/API/PushButton.h>

#include <UIPlatform/API/impl/Widget/PushButtonImpl.h>

#include <typeinfo>

namespace kvon::uiplatform::controls {

namespace {

const bool g_pushButtonSampleRegistered =
    widget::Widget::RegisterClassName(typeid(PushButton), &PushButton::CreateSample);

} // namespace

PushButton::PushButton(const std::string& text, const std::string& tooltip, const std::wstring& styleSheetFileName,
                       const std::wstring& configStyleSheetFileName)
    : Widget(std::make_unique<kvon::PushButtonImpl>(text, styleSheetFileName, configStyleSheetFileName))
{
    kvon::PushButtonImpl* impl = getImpl();
    createProperty("buttonEnabled", kvon::Dom(impl->isEnabled()), Property::ReadWrite);
    createProperty("buttonText", kvon::Dom(impl->getText()), Property::ReadWrite);
    m_implSubscriptions += impl->clicked.connect([this](bool) { buttonClicked.emit(true); });
    setToolTip(tooltip);
}

PushButton::~PushButton()
{
    signals::disconnect_all(m_implSubscriptions, false);
    buttonClicked.disconnect_all(true);
}

widget::Widget* PushButton::CreateSample()
{
    return new PushButton("Click Me", "Something wonderful will happen", std::wstring(), std::wstring());
}

std::string PushButton::getType() const
{
    return "PushButton";
}

kvon::PushButtonImpl* PushButton::getImpl() const
{
    return static_cast<kvon::PushButtonImpl*>(Widget::getImpl());
}

std::shared_ptr<PushButton::Property> PushButton::enabled() const
{
    return getProperty("buttonEnabled");
}

std::shared_ptr<PushButton::Property> PushButton::text() const
{
    return getProperty("buttonText");
}

bool PushButton::isEnabled() const
{
    return getPropertyValue("buttonEnabled").asBool(false);
}

std::string PushButton::getText() const
{
    return getPropertyValue("buttonText").asString();
}

void PushButton::setEnabled(bool enabled)
{
    if (const std::shared_ptr<Property> property = this->enabled())
        property->setValue(kvon::Dom(enabled));
}

void PushButton::setText(const std::string& text)
{
    if (const std::shared_ptr<Property> property = this->text())
        property->setValue(kvon::Dom(text));
}

bool PushButton::isVisible() const
{
    return getImpl()->isVisible();
}

void PushButton::setVisible(bool visible)
{
    getImpl()->setVisible(visible);
}

void PushButton::setObjectName(const std::string& name)
{
    getImpl()->setObjectName(name);
}

void PushButton::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    if (name == "buttonEnabled")
        getImpl()->setEnabled(value.asBool(false));
    else if (name == "buttonText")
        getImpl()->setText(value.asString());
}

} // namespace kvon::uiplatform::controls
