#include <UIPlatform/API/impl/Dialog/ProgressDialog.h>

#include <UIPlatform/API/impl/Dialog/ProgressDialogImpl.h>
#include <UIPlatform/API/impl/Dialog/ProgressDialogQt.h>

namespace kvon {
namespace uiplatform {

ProgressDialog::ProgressDialog(const std::string& text, const std::wstring& styleSheet, bool lightBox)
    : Widget(std::make_unique<kvon::ProgressDialogImpl>(styleSheet, lightBox, false))
{
    createProperty("text", kvon::Dom(text), Property::ReadWrite);
}

ProgressDialog::~ProgressDialog() = default;

kvon::ProgressDialogImpl* ProgressDialog::getImpl() const
{
    return static_cast<kvon::ProgressDialogImpl*>(Widget::getImpl());
}

std::string ProgressDialog::getType() const
{
    return "kvon::uiplatform::ProgressDialog";
}

void ProgressDialog::show()
{
    getImpl()->showDialog();
}

void ProgressDialog::hide()
{
    getImpl()->hideDialog();
}

void ProgressDialog::update()
{
    getImpl()->update();
}

bool ProgressDialog::setText(const std::string& text)
{
    const bool accepted = setPropertyValue("text", kvon::Dom(text));
    // Last: the events may run the cancel callback, which may destroy this.
    getImpl()->update();
    return accepted;
}

std::string ProgressDialog::getText() const
{
    return getPropertyValue("text").asString();
}

std::shared_ptr<widget::Widget::Property> ProgressDialog::text() const
{
    return getProperty("text");
}

void ProgressDialog::setCancelCallback(std::function<void()> callback)
{
    getImpl()->setCancelCallback(std::move(callback));
}

void ProgressDialog::setMaxValue(int maxValue)
{
    getImpl()->setMaxValue(maxValue);
}

void ProgressDialog::setCurrentValue(int currentValue)
{
    getImpl()->setCurrentValue(currentValue);
}

int ProgressDialog::getMaxValue() const
{
    return getImpl()->getMaxValue();
}

int ProgressDialog::getCurrentValue() const
{
    return getImpl()->getCurrentValue();
}

void ProgressDialog::reset()
{
    getImpl()->reset();
}

void ProgressDialog::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    // Events are processed by setText once the property is set, not here
    // in the middle of the property's notification.
    if (name == "text")
        getImpl()->showText(value.asString());
}

} // namespace uiplatform
} // namespace kvon
