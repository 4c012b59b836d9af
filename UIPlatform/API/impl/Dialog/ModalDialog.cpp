#include <UIPlatform/API/impl/Dialog/ModalDialog.h>

#include <UIPlatform/API/impl/Dialog/ModalDialogImpl.h>
#include <UIPlatform/API/impl/Dialog/ModalDialogQWidget.h>

#include <QPushButton>

namespace kvon {
namespace uiplatform {

namespace {
std::wstring modalDialogStyleSheetName(const wchar_t* styleSheet)
{
    return styleSheet ? std::wstring(styleSheet) : std::wstring();
}
} // namespace

ModalDialog::ModalDialog(const std::string& title, const std::string& text, int buttons, bool lightBox,
                         const wchar_t* styleSheet)
    : ModalBoxBase(
          std::make_unique<kvon::ModalDialogImpl>(text, buttons, lightBox, modalDialogStyleSheetName(styleSheet)))
{
    createBoxProperties(title, text);
}

ModalDialog::ModalDialog(const std::string& text, int buttons, bool lightBox, const wchar_t* styleSheet)
    : ModalDialog(std::string(), text, buttons, lightBox, styleSheet)
{
}

ModalDialog::ModalDialog(int buttons, bool lightBox, const wchar_t* styleSheet)
    : ModalDialog(std::string(), std::string(), buttons, lightBox, styleSheet)
{
}

ModalDialog::~ModalDialog() = default;

kvon::ModalDialogImpl* ModalDialog::getImpl() const
{
    return static_cast<kvon::ModalDialogImpl*>(modalPanelImpl());
}

std::string ModalDialog::getType() const
{
    return "kvon::uiplatform::ModalDialog";
}

void ModalDialog::addItem(QWidget* widget)
{
    if (kvon::ModalDialogQWidget* content = getImpl()->widget())
        content->addItem(widget);
}

void ModalDialog::setButtonEnabled(int buttons, bool enabled)
{
    if (kvon::ModalDialogQWidget* content = getImpl()->widget()) {
        kvon::ModalDialogSupport::ForEachButton(content->form(), buttons,
                                                [enabled](QPushButton& button) { button.setEnabled(enabled); });
    }
}

void ModalDialog::setRichText(bool richText)
{
    if (kvon::ModalDialogQWidget* content = getImpl()->widget())
        content->setRichText(richText);
}

void ModalDialog::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    if (!getImpl()->setFormValue(name, value))
        _setToolTipValue(name, value);
}

} // namespace uiplatform
} // namespace kvon
