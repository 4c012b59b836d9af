/*
 * Presents the message box to callers as a ModalBoxBase around a MessageBoxImpl. The shorter
 * constructors delegate to the full one with empty strings, so the properties are created in one
 * place. Warning wraps building, running and destroying a box in a single blocking call.
 */
#include <UIPlatform/API/impl/Dialog/ModalMessageBox.h>

#include <UIPlatform/API/impl/Dialog/MessageBoxImpl.h>

namespace kvon {
namespace uiplatform {

ModalMessageBox::ModalMessageBox(const std::string& title, const std::string& text, int buttons, bool lightBox,
                                 const std::wstring& styleSheet, const std::wstring& configStyleSheet)
    : ModalBoxBase(std::make_unique<kvon::MessageBoxImpl>(text, buttons, lightBox, styleSheet, configStyleSheet))
{
    // MessageBoxImpl is built without the title, which comes in here. In this body virtual calls
    // already reach this class's overrides; in the base constructor they would not.
    createBoxProperties(title, text);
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
    return static_cast<kvon::MessageBoxImpl*>(modalPanelImpl());
}

std::string ModalMessageBox::getType() const
{
    return "kvon::uiplatform::ModalMessageBox";
}

StandardButton ModalMessageBox::Warning(const std::string& title, const std::string& text, int buttons,
                                        bool lightBox)
{
    // The box lives on the stack: show() blocks until the run ends, and the box is destroyed once
    // the result is taken.
    ModalMessageBox box(title, text, buttons, lightBox, std::wstring(), std::wstring());
    return box.show();
}

StandardButton ModalMessageBox::Warning(const std::string& text, int buttons, bool lightBox)
{
    return Warning(std::string(), text, buttons, lightBox);
}

void ModalMessageBox::setRichText(bool richText)
{
    getImpl()->setRichText(richText);
}

void ModalMessageBox::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    // The form gets the first chance at the name; one it does not accept is tried as a tooltip
    // value.
    if (!getImpl()->setFormValue(name, value))
        _setToolTipValue(name, value);
}

} // namespace uiplatform
} // namespace kvon
