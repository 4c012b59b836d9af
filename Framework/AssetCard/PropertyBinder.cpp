/*
 * Links two properties through change hooks registered under the binder's address. bind() fills
 * the widget and then registers; afterwards each hook sets m_updating, runs its virtual handler
 * and clears the flag, so writes made inside the handler do not come back. Subclasses change the
 * conversion by overriding formatValueForDisplay() and parseWidgetValue().
 */
#include "PropertyBinder.h"

#include <Oriv_Platform/Properties/Property.h>

namespace kvon {

PropertyBinder::PropertyBinder() = default;

PropertyBinder::~PropertyBinder()
{
    // The hooks capture this, so they must be gone before the binder is.
    unbind();
}

// A copy shares the properties but is registered with neither.
PropertyBinder::PropertyBinder(const PropertyBinder& other)
    : m_widget(other.m_widget), m_viewModel(other.m_viewModel)
{
}

PropertyBinder& PropertyBinder::operator=(const PropertyBinder& other)
{
    if (this != &other) {
        unbind();
        m_widget = other.m_widget;
        m_viewModel = other.m_viewModel;
    }
    return *this;
}

void PropertyBinder::bind(Property* widgetProperty, Property* viewModelProperty)
{
    unbind();
    m_widget = widgetProperty;
    m_viewModel = viewModelProperty;
    if (!m_widget || !m_viewModel)
        return;
    writeWidget(formatValueForDisplay());
    registerHooks();
}

void PropertyBinder::registerHooks()
{
    const auto guarded = [this](void (PropertyBinder::*handler)()) {
        return [this, handler](const Property*, const Dom&) {
            if (m_updating)
                return;
            m_updating = true;
            (this->*handler)();
            m_updating = false;
        };
    };
    m_widget->bindChanged(this, guarded(&PropertyBinder::onWidgetPropertyChanged));
    m_viewModel->bindChanged(this, guarded(&PropertyBinder::onViewModelPropertyChanged));
}

void PropertyBinder::unbind()
{
    if (m_widget)
        m_widget->unbind(this);
    if (m_viewModel)
        m_viewModel->unbind(this);
    m_widget = nullptr;
    m_viewModel = nullptr;
}

void PropertyBinder::writeWidget(const Dom& value)
{
    // Restores the earlier flag rather than false: when called from a handler, the guard has to
    // stay up until that handler returns.
    const bool was = m_updating;
    m_updating = true;
    m_widget->setValue(value);
    m_updating = was;
}

void PropertyBinder::onUnitsChanged()
{
    if (m_widget && m_viewModel)
        writeWidget(formatValueForDisplay());
}

void PropertyBinder::onWidgetPropertyChanged()
{
    if (!m_widget || !m_viewModel)
        return;
    const Dom parsed = parseWidgetValue();
    // Unreadable input leaves the view model alone and the widget as typed.
    if (parsed.isNull())
        return;
    // If this triggers the view-model hook, m_updating is already set and the hook returns at
    // once; the widget is refreshed below instead.
    m_viewModel->setValue(parsed);
    // The widget shows the value as the view model holds it, formatted.
    writeWidget(formatValueForDisplay());
}

void PropertyBinder::onViewModelPropertyChanged()
{
    if (m_widget && m_viewModel)
        writeWidget(formatValueForDisplay());
}

Dom PropertyBinder::formatValueForDisplay() const
{
    return m_viewModel ? m_viewModel->getValue() : Dom();
}

Dom PropertyBinder::parseWidgetValue() const
{
    return m_widget ? m_widget->getValue() : Dom();
}

} // namespace kvon
