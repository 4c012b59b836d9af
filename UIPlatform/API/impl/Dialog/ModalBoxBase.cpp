#include <UIPlatform/API/impl/Dialog/ModalBoxBase.h>

#include <UIPlatform/API/impl/Dialog/ModalPanelImpl.h>

namespace kvon {
namespace uiplatform {

ModalBoxBase::ModalBoxBase(std::unique_ptr<kvon::ModalPanelImpl> impl)
    : Widget(std::move(impl))
{
}

ModalBoxBase::~ModalBoxBase() = default;

void ModalBoxBase::createBoxProperties(const std::string& title, const std::string& text)
{
    createProperty("text", kvon::Dom(text), Property::ReadWrite);
    createProperty("title", kvon::Dom(title), Property::ReadWrite);
    createProperty("leftAligned", kvon::Dom(false), Property::ReadWrite);
}

kvon::ModalPanelImpl* ModalBoxBase::modalPanelImpl() const
{
    return static_cast<kvon::ModalPanelImpl*>(Widget::getImpl());
}

StandardButton ModalBoxBase::show()
{
    modalPanelImpl()->show();
    return static_cast<StandardButton>(modalPanelImpl()->getResult());
}

bool ModalBoxBase::setText(const std::string& text)
{
    return setPropertyValue("text", kvon::Dom(text));
}

std::string ModalBoxBase::getText() const
{
    return getPropertyValue("text").asString();
}

std::shared_ptr<widget::Widget::Property> ModalBoxBase::text() const
{
    return getProperty("text");
}

bool ModalBoxBase::setTitle(const std::string& title)
{
    return setPropertyValue("title", kvon::Dom(title));
}

std::string ModalBoxBase::getTitle() const
{
    return getPropertyValue("title").asString();
}

std::shared_ptr<widget::Widget::Property> ModalBoxBase::title() const
{
    return getProperty("title");
}

bool ModalBoxBase::setButtonsLeftAligned(bool leftAligned)
{
    return setPropertyValue("leftAligned", kvon::Dom(leftAligned));
}

bool ModalBoxBase::areButtonsLeftAligned() const
{
    return getPropertyValue("leftAligned").asBool();
}

std::shared_ptr<widget::Widget::Property> ModalBoxBase::buttonsLeftAligned() const
{
    return getProperty("leftAligned");
}

void ModalBoxBase::setButtonText(int buttons, const std::string& text)
{
    modalPanelImpl()->setButtonText(buttons, text);
}

void ModalBoxBase::setButtonToolTip(int buttons, const std::string& toolTip)
{
    modalPanelImpl()->setButtonToolTip(buttons, toolTip);
}

void ModalBoxBase::enableCloseButton(bool enable)
{
    modalPanelImpl()->enableCloseButton(enable);
}

bool ModalBoxBase::isCloseButtonEnabled() const
{
    return modalPanelImpl()->isCloseButtonEnabled();
}

} // namespace uiplatform
} // namespace kvon
