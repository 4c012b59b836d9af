#include <UIPlatform/API/impl/Dialog/GenericModalDialog.h>

#include <UIPlatform/API/impl/Dialog/GenericModalDialogImpl.h>
#include <UIPlatform/API/impl/Dialog/GenericModalDialogQWidget.h>

namespace kvon {
namespace uiplatform {

GenericModalDialog::GenericModalDialog(const std::string& text, int buttons, const std::wstring& styleSheet,
                                       bool lightBox)
    : Widget(std::make_unique<kvon::GenericModalDialogImpl>(text, buttons, styleSheet, lightBox))
{
    createProperty("text", kvon::Dom(text), Property::ReadWrite);
    createProperty("title", kvon::Dom(std::string()), Property::ReadWrite);
    createProperty("checkBoxText", kvon::Dom(std::string()), Property::ReadWrite);
    createProperty("imageName", kvon::Dom(std::string()), Property::ReadWrite);
    createProperty("leftAligned", kvon::Dom(false), Property::ReadWrite);
    createProperty("checkboxState", kvon::Dom(false), Property::ReadWrite);
    m_checkBoxSubscription =
        getImpl()->checkBoxToggled.connect([this](bool checked) { onCheckBoxToggled(checked); });
}

GenericModalDialog::~GenericModalDialog()
{
    m_checkBoxSubscription.disconnect(false);
}

kvon::GenericModalDialogImpl* GenericModalDialog::getImpl() const
{
    return static_cast<kvon::GenericModalDialogImpl*>(Widget::getImpl());
}

std::string GenericModalDialog::getType() const
{
    return "kvon::uiplatform::GenericModalDialog";
}

StandardButton GenericModalDialog::show()
{
    getImpl()->show();
    return static_cast<StandardButton>(getImpl()->getResult());
}

StandardButton GenericModalDialog::Warning(const std::string& text, int buttons, bool lightBox)
{
    GenericModalDialog dialog(text, buttons, L"ModalDialog.qss", lightBox);
    return dialog.show();
}

bool GenericModalDialog::setText(const std::string& text)
{
    return setPropertyValue("text", kvon::Dom(text));
}

std::string GenericModalDialog::getText() const
{
    return getPropertyValue("text").asString();
}

std::shared_ptr<widget::Widget::Property> GenericModalDialog::text() const
{
    return getProperty("text");
}

bool GenericModalDialog::setTitle(const std::string& title)
{
    return setPropertyValue("title", kvon::Dom(title));
}

std::string GenericModalDialog::getTitle() const
{
    return getPropertyValue("title").asString();
}

std::shared_ptr<widget::Widget::Property> GenericModalDialog::title() const
{
    return getProperty("title");
}

bool GenericModalDialog::setImage(const std::string& imageName)
{
    return setPropertyValue("imageName", kvon::Dom(imageName));
}

std::string GenericModalDialog::getImage() const
{
    return getPropertyValue("imageName").asString();
}

std::shared_ptr<widget::Widget::Property> GenericModalDialog::imageName() const
{
    return getProperty("imageName");
}

bool GenericModalDialog::setCheckBoxText(const std::string& text)
{
    return setPropertyValue("checkBoxText", kvon::Dom(text));
}

std::string GenericModalDialog::getCheckBoxText() const
{
    return getPropertyValue("checkBoxText").asString();
}

std::shared_ptr<widget::Widget::Property> GenericModalDialog::checkBoxText() const
{
    return getProperty("checkBoxText");
}

void GenericModalDialog::setCheckBoxChecked(bool checked)
{
    setPropertyValue("checkboxState", kvon::Dom(checked));
}

bool GenericModalDialog::isCheckBoxChecked() const
{
    return getPropertyValue("checkboxState").asBool();
}

std::shared_ptr<widget::Widget::Property> GenericModalDialog::toggled() const
{
    return getProperty("checkboxState");
}

bool GenericModalDialog::setButtonsLeftAligned(bool leftAligned)
{
    return setPropertyValue("leftAligned", kvon::Dom(leftAligned));
}

bool GenericModalDialog::areButtonsLeftAligned() const
{
    return getPropertyValue("leftAligned").asBool();
}

std::shared_ptr<widget::Widget::Property> GenericModalDialog::buttonsLeftAligned() const
{
    return getProperty("leftAligned");
}

void GenericModalDialog::setButtonText(int buttons, const std::string& text)
{
    getImpl()->setButtonText(buttons, text);
}

void GenericModalDialog::setButtonToolTip(int buttons, const std::string& toolTip)
{
    getImpl()->setButtonToolTip(buttons, toolTip);
}

void GenericModalDialog::setRichText(bool richText)
{
    if (kvon::GenericModalDialogQWidget* content = getImpl()->widget())
        content->setRichText(richText);
}

void GenericModalDialog::enableCloseButton(bool enable)
{
    getImpl()->enableCloseButton(enable);
}

bool GenericModalDialog::isCloseButtonEnabled() const
{
    return getImpl()->isCloseButtonEnabled();
}

void GenericModalDialog::onCheckBoxToggled(bool checked)
{
    onWidgetValueChanged("checkboxState", kvon::Dom(checked));
}

void GenericModalDialog::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    kvon::GenericModalDialogQWidget* content = getImpl()->widget();
    if (!content) {
        _setToolTipValue(name, value);
        return;
    }
    if (name == "text")
        content->setText(QString::fromStdString(value.asString()));
    else if (name == "title")
        content->setTitle(QString::fromStdString(value.asString()));
    else if (name == "checkBoxText")
        content->setCheckBoxText(QString::fromStdString(value.asString()));
    else if (name == "imageName")
        content->setImage(QString::fromStdString(value.asString()));
    else if (name == "leftAligned")
        content->setButtonsLeftAligned(value.asBool());
    else if (name == "checkboxState")
        content->setCheckBoxChecked(value.asBool());
    else
        _setToolTipValue(name, value);
}

} // namespace uiplatform
} // namespace kvon
