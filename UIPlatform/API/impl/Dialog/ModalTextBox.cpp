/*
 * Wraps a TextBoxImpl as a ModalBoxBase and copies the typed text into the "text" property when
 * the implementation reports it as accepted.
 */
#include <UIPlatform/API/impl/Dialog/ModalTextBox.h>

#include <UIPlatform/API/impl/Dialog/TextBoxImpl.h>

namespace kvon {
namespace uiplatform {

ModalTextBox::ModalTextBox(const std::string& title, const std::string& text, int buttons, bool lightBox)
    : ModalBoxBase(std::make_unique<kvon::TextBoxImpl>(text, buttons, lightBox))
{
    createBoxProperties(title, text);
    // The lambda captures this, so the subscription must not outlive the object.
    m_textAcceptedSubscription = getImpl()->textAccepted.connect(
        [this] { setPropertyValue("text", kvon::Dom(getImpl()->currentText())); });
}

ModalTextBox::ModalTextBox(const std::string& text, int buttons, bool lightBox)
    : ModalTextBox(std::string(), text, buttons, lightBox)
{
}

ModalTextBox::~ModalTextBox()
{
    // Disconnected before the base class and the members are destroyed, so a late signal cannot
    // reach a half-destroyed box.
    m_textAcceptedSubscription.disconnect(false);
}

kvon::TextBoxImpl* ModalTextBox::getImpl() const
{
    return static_cast<kvon::TextBoxImpl*>(modalPanelImpl());
}

std::string ModalTextBox::getType() const
{
    return "kvon::uiplatform::ModalTextBox";
}

void ModalTextBox::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    // Names the form does not accept go on to the tooltip handling.
    if (!getImpl()->setFormValue(name, value))
        _setToolTipValue(name, value);
}

} // namespace uiplatform
} // namespace kvon
