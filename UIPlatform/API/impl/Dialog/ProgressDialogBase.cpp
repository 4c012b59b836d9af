#include <UIPlatform/API/impl/Dialog/ProgressDialogBase.h>

#include <UIPlatform/API/impl/Dialog/ProgressDialogImpl.h>

namespace kvon {
namespace uiplatform {

ProgressDialogBase::ProgressDialogBase(const std::string& text, const std::wstring& styleSheet, bool lightBox,
                                       bool nonModal)
    : Widget(std::make_unique<kvon::ProgressDialogImpl>(styleSheet, lightBox, nonModal))
{
    createProperty("text", kvon::Dom(text), Property::ReadWrite);
}

ProgressDialogBase::~ProgressDialogBase() = default;

kvon::ProgressDialogImpl* ProgressDialogBase::getImpl() const
{
    return static_cast<kvon::ProgressDialogImpl*>(Widget::getImpl());
}

std::string ProgressDialogBase::getType() const
{
    // Both dialogs report the modal one's type.
    return "kvon::uiplatform::ProgressDialog";
}

void ProgressDialogBase::show()
{
    getImpl()->showDialog();
}

void ProgressDialogBase::hide()
{
    getImpl()->hideDialog();
}

void ProgressDialogBase::update()
{
    getImpl()->update();
}

bool ProgressDialogBase::setText(const std::string& text)
{
    const bool accepted = setPropertyValue("text", kvon::Dom(text));
    // Last: the events may run the cancel callback, which may destroy this.
    getImpl()->update();
    return accepted;
}

std::string ProgressDialogBase::getText() const
{
    return getPropertyValue("text").asString();
}

std::shared_ptr<widget::Widget::Property> ProgressDialogBase::text() const
{
    return getProperty("text");
}

void ProgressDialogBase::setCancelCallback(std::function<void()> callback)
{
    getImpl()->setCancelCallback(std::move(callback));
}

void ProgressDialogBase::setMaxValue(int maxValue)
{
    getImpl()->setMaxValue(maxValue);
}

void ProgressDialogBase::setCurrentValue(int currentValue)
{
    getImpl()->setCurrentValue(currentValue);
}

int ProgressDialogBase::getMaxValue() const
{
    return getImpl()->getMaxValue();
}

int ProgressDialogBase::getCurrentValue() const
{
    return getImpl()->getCurrentValue();
}

void ProgressDialogBase::reset()
{
    getImpl()->reset();
}

void ProgressDialogBase::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    // Events are processed by setText once the property is set, not here
    // in the middle of the property's notification.
    if (name == "text")
        getImpl()->showText(value.asString());
}

} // namespace uiplatform
} // namespace kvon
