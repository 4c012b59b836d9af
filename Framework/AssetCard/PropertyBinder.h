#pragma once

// Keeps one widget property of an asset card in step with one property of
// the asset's view model, both ways: a view-model change is formatted into
// the widget, a widget value is parsed back into the view model. The
// updating flag drops the echo of the binder's own writes.
//
// Main thread only. Neither property is owned; unbind before either goes.

#include <Oriv_Json/Dom.h>

namespace kvon::Platform::Properties {
class Property;
}

namespace kvon {

class PropertyBinder {
public:
    using Property = Platform::Properties::Property;

    PropertyBinder();
    virtual ~PropertyBinder();
    PropertyBinder(const PropertyBinder& other);
    PropertyBinder& operator=(const PropertyBinder& other);

    // Drops earlier registrations; with both properties the widget shows the
    // formatted view-model value at once. A missing one leaves it inert.
    void bind(Property* widgetProperty, Property* viewModelProperty);
    void unbind();

    // Formats the widget again from the view model (the display unit changed).
    virtual void onUnitsChanged();

    Property* widgetProperty() const { return m_widget; }
    Property* viewModelProperty() const { return m_viewModel; }

protected:
    virtual void onWidgetPropertyChanged();
    virtual void onViewModelPropertyChanged();
    virtual Dom formatValueForDisplay() const;
    // The null value: nothing is written back.
    virtual Dom parseWidgetValue() const;

    bool isUpdating() const { return m_updating; }
    void setUpdating() { m_updating = true; }
    void clearUpdating() { m_updating = false; }

    void registerHooks();
    void writeWidget(const Dom& value);

    Property* m_widget = nullptr;
    Property* m_viewModel = nullptr;
    bool m_updating = false;
};

} // namespace kvon
