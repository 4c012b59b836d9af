#include <UIPlatform/API/ToggleButton.h>

#include <UIPlatform/API/impl/Widget/ToggleButtonImpl.h>

#include <typeinfo>

namespace kvon::uiplatform::controls {

namespace {

const bool g_toggleButtonSampleRegistered =
    widget::Widget::RegisterClassName(typeid(ToggleButton), &ToggleButton::CreateSample);

} // namespace

ToggleButton::ToggleButton(const std::string& name)
    : Widget(std::make_unique<kvon::ToggleButtonImpl>())
{
    createProperty("checked", kvon::Dom(false), Property::ReadWrite);
    getImpl()->toggleButtonToggled.connect([this](bool checked) { onToggleButtonToggled(checked); });
    setName(name);
}

ToggleButton::~ToggleButton()
{
    getImpl()->toggleButtonToggled.disconnect_all(false);
}

widget::Widget* ToggleButton::CreateSample()
{
    return new ToggleButton();
}

std::string ToggleButton::getType() const
{
    return "ToggleButton";
}

kvon::ToggleButtonImpl* ToggleButton::getImpl() const
{
    return static_cast<kvon::ToggleButtonImpl*>(Widget::getImpl());
}

bool ToggleButton::getChecked() const
{
    return getPropertyValue("checked").asBool(false);
}

bool ToggleButton::setChecked(bool checked)
{
    return setPropertyValue("checked", kvon::Dom(checked));
}

void ToggleButton::onToggleButtonToggled(bool checked)
{
    onWidgetValueChanged("checked", kvon::Dom(checked));
}

void ToggleButton::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    if (name == "checked")
        getImpl()->setChecked(value.asBool(false));
    else if (!_setToolTipValue(name, value))
        propertyNotImplemented(name);
}

} // namespace kvon::uiplatform::controls
