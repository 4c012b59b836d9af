/*
 * Exposes the dialog's settings as named properties and carries their values to the Qt content
 * widget. The setters write a property, and setWidgetValue() maps its name to the matching call on
 * the widget. In the other direction, a toggled check box travels through the implementation's
 * signal to onCheckBoxToggled(), which reports it as a new property value.
 */
#include <UIPlatform/API/impl/Dialog/GenericModalDialog.h>

#include <UIPlatform/API/impl/Dialog/GenericModalDialogImpl.h>
#include <UIPlatform/API/impl/Dialog/GenericModalDialogQWidget.h>

namespace kvon {
namespace uiplatform {

GenericModalDialog::GenericModalDialog(const std::string& text, int buttons, const std::wstring& styleSheet,
                                       bool lightBox)
    : ModalBoxBase(std::make_unique<kvon::GenericModalDialogImpl>(text, buttons, styleSheet, lightBox))
{
    // The implementation has already put this text in the label; the property starts with the same
    // value, so the two agree.
    createBoxProperties(std::string(), text);
    // These defaults match the state the widget is built in: no check box text, no image, not
    // checked. The names must equal those compared in setWidgetValue(), or a value would end up in
    // its tooltip branch.
    createProperty("checkBoxText", kvon::Dom(std::string()), Property::ReadWrite);
    createProperty("imageName", kvon::Dom(std::string()), Property::ReadWrite);
    createProperty("checkboxState", kvon::Dom(false), Property::ReadWrite);
    // Toggles arrive only while show() runs, because the implementation relays the widget's signal
    // for just that time.
    m_checkBoxSubscription =
        getImpl()->checkBoxToggled.connect([this](bool checked) { onCheckBoxToggled(checked); });
}

GenericModalDialog::~GenericModalDialog()
{
    // The handler captures this, so it is cut before the base class lets the implementation go.
    m_checkBoxSubscription.disconnect(false);
}

kvon::GenericModalDialogImpl* GenericModalDialog::getImpl() const
{
    return static_cast<kvon::GenericModalDialogImpl*>(modalPanelImpl());
}

std::string GenericModalDialog::getType() const
{
    return "kvon::uiplatform::GenericModalDialog";
}

StandardButton GenericModalDialog::Warning(const std::string& text, int buttons, bool lightBox)
{
    // The dialog is a local object, so it and any dimming are gone by the time the caller has the
    // result.
    GenericModalDialog dialog(text, buttons, L"ModalDialog.qss", lightBox);
    return dialog.show();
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
    // Answers from the property, not from the Qt check box; onCheckBoxToggled() brings the user's
    // clicks into it.
    return getPropertyValue("checkboxState").asBool();
}

std::shared_ptr<widget::Widget::Property> GenericModalDialog::toggled() const
{
    return getProperty("checkboxState");
}

void GenericModalDialog::setRichText(bool richText)
{
    // Rich text is no property: the switch goes straight to the widget, and without a widget the
    // call is dropped.
    if (kvon::GenericModalDialogQWidget* content = getImpl()->widget())
        content->setRichText(richText);
}

void GenericModalDialog::onCheckBoxToggled(bool checked)
{
    onWidgetValueChanged("checkboxState", kvon::Dom(checked));
}

void GenericModalDialog::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    kvon::GenericModalDialogQWidget* content = getImpl()->widget();
    // Qt may have deleted the content widget already; the value is then only offered to the
    // tooltip handler.
    if (!content) {
        _setToolTipValue(name, value);
        return;
    }
    // For example, the value "Ask again" under "checkBoxText" sets the label and shows the check
    // box, and an empty value hides it again. Names that match no branch fall through to the
    // tooltip handler.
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
