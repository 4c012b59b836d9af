#include <UIPlatform/API/impl/Dialog/ProgressDialogNonModal.h>

#include <UIPlatform/API/impl/Dialog/ProgressDialogImpl.h>
#include <UIPlatform/API/impl/Dialog/ProgressDialogQt.h>

namespace kvon {
namespace uiplatform {

ProgressDialogNonModal::ProgressDialogNonModal(const std::string& text, const std::wstring& styleSheet)
    : Widget(std::make_unique<kvon::ProgressDialogImpl>(styleSheet, false, true))
{
    createProperty("text", kvon::Dom(text), Property::ReadWrite);
}

ProgressDialogNonModal::~ProgressDialogNonModal() = default;

kvon::ProgressDialogImpl* ProgressDialogNonModal::getImpl() const
{
    return static_cast<kvon::ProgressDialogImpl*>(Widget::getImpl());
}

std::string ProgressDialogNonModal::getType() const
{
    return "kvon::uiplatform::ProgressDialog";
}

void ProgressDialogNonModal::show()
{
    getImpl()->showDialog();
}

void ProgressDialogNonModal::hide()
{
    getImpl()->hideDialog();
}

void ProgressDialogNonModal::update()
{
    getImpl()->update();
}

bool ProgressDialogNonModal::setText(const std::string& text)
{
    const bool accepted = setPropertyValue("text", kvon::Dom(text));
    // Last: the events may run the cancel callback, which may destroy this.
    getImpl()->update();
    return accepted;
}

std::string ProgressDialogNonModal::getText() const
{
    return getPropertyValue("text").asString();
}

std::shared_ptr<widget::Widget::Property> ProgressDialogNonModal::text() const
{
    return getProperty("text");
}

void ProgressDialogNonModal::setCancelCallback(std::function<void()> callback)
{
    getImpl()->setCancelCallback(std::move(callback));
}

void ProgressDialogNonModal::setMaxValue(int maxValue)
{
    getImpl()->setMaxValue(maxValue);
}

void ProgressDialogNonModal::setCurrentValue(int currentValue)
{
    getImpl()->setCurrentValue(currentValue);
}

int ProgressDialogNonModal::getMaxValue() const
{
    return getImpl()->getMaxValue();
}

int ProgressDialogNonModal::getCurrentValue() const
{
    return getImpl()->getCurrentValue();
}

void ProgressDialogNonModal::reset()
{
    getImpl()->reset();
}

void ProgressDialogNonModal::enableMoving(bool enable)
{
    if (kvon::ProgressDialogQt* window = getImpl()->window())
        window->enableMoving(enable);
}

bool ProgressDialogNonModal::isMovingEnabled() const
{
    const kvon::ProgressDialogQt* window = getImpl()->window();
    return window && window->isMovingEnabled();
}

void ProgressDialogNonModal::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    // Events are processed by setText once the property is set, not here
    // in the middle of the property's notification.
    if (name == "text")
        getImpl()->showText(value.asString());
}

} // namespace uiplatform
} // namespace kvon
