#include "UtilityBarWidget.h"

#include <UIPlatform/API/Command.h>

#include <QWidget>

namespace kvon::uiplatform {

UtilityBarWidget::UtilityBarWidget(std::unique_ptr<QWidget> widget)
    : QtHostWidget(std::move(widget), std::wstring(), std::string())
{
    createProperty(PROPERTY_ENABLED, Dom(true), Property::ReadWrite);
    createProperty(PROPERTY_TOGGLED, Property::ReadWrite);
    createProperty(PROPERTY_VISIBLE, Property::Write);
    const std::shared_ptr<Property> clicked = createProperty(PROPERTY_CLICKED, Property::Write);
    // Registered before any command binding, so the usage record comes first.
    clicked->bindChanged(this, [this](const Property*, const Dom&) { clickedSignal.emit(true, !getToggled()); });
}

UtilityBarWidget::~UtilityBarWidget()
{
    releaseHostedQWidget();
}

std::string UtilityBarWidget::getType() const
{
    return "UtilityBarWidget";
}

std::shared_ptr<UtilityBarWidget::Property> UtilityBarWidget::enabled() const
{
    return getProperty(PROPERTY_ENABLED);
}

std::shared_ptr<UtilityBarWidget::Property> UtilityBarWidget::toggled() const
{
    return getProperty(PROPERTY_TOGGLED);
}

std::shared_ptr<UtilityBarWidget::Property> UtilityBarWidget::visible() const
{
    return getProperty(PROPERTY_VISIBLE);
}

bool UtilityBarWidget::getEnabled() const
{
    const Dom& value = enabled()->getValue();
    return value.isBool() && value.asBool();
}

bool UtilityBarWidget::getToggled() const
{
    const Dom& value = toggled()->getValue();
    return value.isBool() && value.asBool();
}

void UtilityBarWidget::setEnabled(bool value)
{
    enabled()->setValue(Dom(value));
}

void UtilityBarWidget::setToggled(bool value)
{
    toggled()->setValue(Dom(value));
}

void UtilityBarWidget::setVisible(bool value)
{
    visible()->setValue(Dom(value));
}

bool UtilityBarWidget::bind(service::Command& command)
{
    if (!command.enabled()->bind(enabled(), true))
        return false;
    command.toggled()->bind(toggled(), true);
    service::Command* target = &command;
    getProperty(PROPERTY_CLICKED)->bindChanged(target, [target](const Property*, const Dom&) { target->trigger(); });
    return true;
}

bool UtilityBarWidget::unbind(service::Command& command)
{
    if (!getProperty(PROPERTY_CLICKED)->unbind(static_cast<const void*>(&command)))
        return false;
    if (!command.toggled()->unbind(toggled()))
        return false;
    return command.enabled()->unbind(enabled());
}

void UtilityBarWidget::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    QWidget* widget = getHostedQWidget();
    if (!widget)
        return;
    if (name == PROPERTY_CLICKED || name == PROPERTY_TOGGLED)
        return;
    if (name == PROPERTY_ENABLED)
        widget->setEnabled(value.isBool() && value.asBool());
    else if (name == PROPERTY_VISIBLE)
        widget->setVisible(value.isBool() && value.asBool());
    else if (!_setToolTipValue(name, value))
        propertyNotImplemented(name);
}

} // namespace kvon::uiplatform
