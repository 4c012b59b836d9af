#include <UIPlatform/API/impl/Dialog/ModalMessageBox.h>

#include <UIPlatform/API/impl/Dialog/MessageBoxImpl.h>

namespace kvon {
namespace uiplatform {

ModalMessageBox::ModalMessageBox(const std::string& title, const std::string& text, int buttons, bool lightBox,
                                 const std::wstring& styleSheet, const std::wstring& configStyleSheet)
    : Widget(std::make_unique<kvon::MessageBoxImpl>(text, buttons, lightBox, styleSheet, configStyleSheet))
{
    createProperty("text", kvon::Dom(text), Property::ReadWrite);
    createProperty("title", kvon::Dom(title), Property::ReadWrite);
    createProperty("leftAligned", kvon::Dom(false), Property::ReadWrite);
}

ModalMessageBox::ModalMessageBox(const std::string& text, int buttons, bool lightBox, const std::wstring& styleSheet,
                                 const std::wstring& configStyleSheet)
    : ModalMessageBox(std::string(), text, buttons, lightBox, styleSheet, configStyleSheet)
{
}

ModalMessageBox::ModalMessageBox(int buttons, bool lightBox, const std::wstring& styleSheet,
                                 const std::wstring& configStyleSheet)
    : ModalMessageBox(std::string(), std::string(), buttons, lightBox, styleSheet, configStyleSheet)
{
}

ModalMessageBox::~ModalMessageBox() = default;

kvon::MessageBoxImpl* ModalMessageBox::getImpl() const
{
    return static_cast<kvon::MessageBoxImpl*>(Widget::getImpl());
}

std::string ModalMessageBox::getType() const
{
    return "kvon::uiplatform::ModalMessageBox";
}

StandardButton ModalMessageBox::show()
{
    getImpl()->show();
    return static_cast<StandardButton>(getImpl()->getResult());
}

StandardButton ModalMessageBox::Warning(const std::string& title, const std::string& text, int buttons,
                                        bool lightBox)
{
    ModalMessageBox box(title, text, buttons, lightBox, std::wstring(), std::wstring());
    return box.show();
}

StandardButton ModalMessageBox::Warning(const std::string& text, int buttons, bool lightBox)
{
    return Warning(std::string(), text, buttons, lightBox);
}

void ModalMessageBox::setButtonText(int buttons, const std::string& text)
{
    getImpl()->setButtonText(buttons, text);
}

void ModalMessageBox::setButtonToolTip(int buttons, const std::string& toolTip)
{
    getImpl()->setButtonToolTip(buttons, toolTip);
}

bool ModalMessageBox::setText(const std::string& text)
{
    return setPropertyValue("text", kvon::Dom(text));
}

std::string ModalMessageBox::getText() const
{
    return getPropertyValue("text").asString();
}

std::shared_ptr<widget::Widget::Property> ModalMessageBox::text() const
{
    return getProperty("text");
}

bool ModalMessageBox::setTitle(const std::string& title)
{
    return setPropertyValue("title", kvon::Dom(title));
}

std::string ModalMessageBox::getTitle() const
{
    return getPropertyValue("title").asString();
}

std::shared_ptr<widget::Widget::Property> ModalMessageBox::title() const
{
    return getProperty("title");
}

bool ModalMessageBox::setButtonsLeftAligned(bool leftAligned)
{
    return setPropertyValue("leftAligned", kvon::Dom(leftAligned));
}

bool ModalMessageBox::areButtonsLeftAligned() const
{
    return getPropertyValue("leftAligned").asBool();
}

std::shared_ptr<widget::Widget::Property> ModalMessageBox::buttonsLeftAligned() const
{
    return getProperty("leftAligned");
}

void ModalMessageBox::setRichText(bool richText)
{
    getImpl()->setRichText(richText);
}

void ModalMessageBox::enableCloseButton(bool enable)
{
    getImpl()->enableCloseButton(enable);
}

bool ModalMessageBox::isCloseButtonEnabled() const
{
    return getImpl()->isCloseButtonEnabled();
}

void ModalMessageBox::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    if (!getImpl()->setFormValue(name, value))
        _setToolTipValue(name, value);
}

} // namespace uiplatform
} // namespace kvon
