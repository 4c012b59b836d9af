#include <UIPlatform/API/impl/Dialog/ModalTextBox.h>

#include <UIPlatform/API/impl/Dialog/TextBoxImpl.h>

namespace kvon {
namespace uiplatform {

ModalTextBox::ModalTextBox(const std::string& title, const std::string& text, int buttons, bool lightBox)
    : Widget(std::make_unique<kvon::TextBoxImpl>(text, buttons, lightBox))
{
    createProperty("text", kvon::Dom(text), Property::ReadWrite);
    createProperty("title", kvon::Dom(title), Property::ReadWrite);
    createProperty("leftAligned", kvon::Dom(false), Property::ReadWrite);
    m_textAcceptedSubscription = getImpl()->textAccepted.connect(
        [this] { setPropertyValue("text", kvon::Dom(getImpl()->currentText())); });
}

ModalTextBox::ModalTextBox(const std::string& text, int buttons, bool lightBox)
    : ModalTextBox(std::string(), text, buttons, lightBox)
{
}

ModalTextBox::~ModalTextBox()
{
    m_textAcceptedSubscription.disconnect(false);
}

kvon::TextBoxImpl* ModalTextBox::getImpl() const
{
    return static_cast<kvon::TextBoxImpl*>(Widget::getImpl());
}

std::string ModalTextBox::getType() const
{
    return "kvon::uiplatform::ModalTextBox";
}

StandardButton ModalTextBox::show()
{
    getImpl()->show();
    return static_cast<StandardButton>(getImpl()->getResult());
}

bool ModalTextBox::setText(const std::string& text)
{
    return setPropertyValue("text", kvon::Dom(text));
}

std::string ModalTextBox::getText() const
{
    return getPropertyValue("text").asString();
}

std::shared_ptr<widget::Widget::Property> ModalTextBox::text() const
{
    return getProperty("text");
}

bool ModalTextBox::setTitle(const std::string& title)
{
    return setPropertyValue("title", kvon::Dom(title));
}

std::string ModalTextBox::getTitle() const
{
    return getPropertyValue("title").asString();
}

std::shared_ptr<widget::Widget::Property> ModalTextBox::title() const
{
    return getProperty("title");
}

bool ModalTextBox::setButtonsLeftAligned(bool leftAligned)
{
    return setPropertyValue("leftAligned", kvon::Dom(leftAligned));
}

bool ModalTextBox::areButtonsLeftAligned() const
{
    return getPropertyValue("leftAligned").asBool();
}

std::shared_ptr<widget::Widget::Property> ModalTextBox::buttonsLeftAligned() const
{
    return getProperty("leftAligned");
}

void ModalTextBox::setButtonText(int buttons, const std::string& text)
{
    getImpl()->setButtonText(buttons, text);
}

void ModalTextBox::setButtonToolTip(int buttons, const std::string& toolTip)
{
    getImpl()->setButtonToolTip(buttons, toolTip);
}

void ModalTextBox::enableCloseButton(bool enable)
{
    getImpl()->enableCloseButton(enable);
}

bool ModalTextBox::isCloseButtonEnabled() const
{
    return getImpl()->isCloseButtonEnabled();
}

void ModalTextBox::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    if (!getImpl()->setFormValue(name, value))
        _setToolTipValue(name, value);
}

} // namespace uiplatform
} // namespace kvon
