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
    : Widget(std::make_unique<kvon::ModalDialogImpl>(text, buttons, lightBox, modalDialogStyleSheetName(styleSheet)))
{
    init(title, text);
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

void ModalDialog::init(const std::string& title, const std::string& text)
{
    createProperty("text", kvon::Dom(text), Property::ReadWrite);
    createProperty("title", kvon::Dom(title), Property::ReadWrite);
    createProperty("leftAligned", kvon::Dom(false), Property::ReadWrite);
}

kvon::ModalDialogImpl* ModalDialog::getImpl() const
{
    return static_cast<kvon::ModalDialogImpl*>(Widget::getImpl());
}

std::string ModalDialog::getType() const
{
    return "kvon::uiplatform::ModalDialog";
}

StandardButton ModalDialog::show()
{
    getImpl()->show();
    return static_cast<StandardButton>(getImpl()->getResult());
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

void ModalDialog::setButtonText(int buttons, const std::string& text)
{
    getImpl()->setButtonText(buttons, text);
}

void ModalDialog::setButtonToolTip(int buttons, const std::string& toolTip)
{
    getImpl()->setButtonToolTip(buttons, toolTip);
}

void ModalDialog::enableCloseButton(bool enable)
{
    getImpl()->enableCloseButton(enable);
}

bool ModalDialog::isCloseButtonEnabled() const
{
    return getImpl()->isCloseButtonEnabled();
}

std::string ModalDialog::getTitle() const
{
    return getPropertyValue("title").asString();
}

bool ModalDialog::setTitle(const std::string& title)
{
    return setPropertyValue("title", kvon::Dom(title));
}

std::shared_ptr<widget::Widget::Property> ModalDialog::title() const
{
    return getProperty("title");
}

std::string ModalDialog::getText() const
{
    return getPropertyValue("text").asString();
}

bool ModalDialog::setText(const std::string& text)
{
    return setPropertyValue("text", kvon::Dom(text));
}

std::shared_ptr<widget::Widget::Property> ModalDialog::text() const
{
    return getProperty("text");
}

bool ModalDialog::areButtonsLeftAligned() const
{
    return getPropertyValue("leftAligned").asBool();
}

bool ModalDialog::setButtonsLeftAligned(bool leftAligned)
{
    return setPropertyValue("leftAligned", kvon::Dom(leftAligned));
}

std::shared_ptr<widget::Widget::Property> ModalDialog::buttonsLeftAligned() const
{
    return getProperty("leftAligned");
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
