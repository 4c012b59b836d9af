#pragma once

// What the four spin box implementations share: host the Qt widget, name
// the style sheet, re-emit its committed value, and pass the setters on.
// Once Qt has destroyed the widget the setters do nothing.

#include <UIPlatform/API/QtHostWidgetImpl.h>

#include <signals.h>

#include <QString>

#include <memory>
#include <string>

namespace kvon {

template <typename QtWidget, typename T>
class SpinBoxImplBase : public QtHostWidgetImpl {
public:
    explicit SpinBoxImplBase(const wchar_t* styleSheet)
        : QtHostWidgetImpl(std::make_unique<QtWidget>())
    {
        setStyleSheetFileName(styleSheet, std::wstring());
        if (QtWidget* widget = spinWidget())
            // The widget's signals end with it, and it never outlives this object.
            widget->valueCommitted.connect([this](T value) { valueCommitted.emit(true, value); });
    }
    ~SpinBoxImplBase() override { valueCommitted.disconnect_all(false); }

    QtWidget* spinWidget() const { return static_cast<QtWidget*>(getHostedQWidget()); }

    void setValue(T value)
    {
        if (QtWidget* widget = spinWidget())
            widget->setValue(value);
    }
    void setMinimum(T value)
    {
        if (QtWidget* widget = spinWidget())
            widget->setMinimum(value);
    }
    void setMaximum(T value)
    {
        if (QtWidget* widget = spinWidget())
            widget->setMaximum(value);
    }
    void setSingleStep(T value)
    {
        if (QtWidget* widget = spinWidget())
            widget->setSingleStep(value);
    }
    void setEditable(bool editable)
    {
        if (QtWidget* widget = spinWidget())
            widget->setEditable(editable);
    }

    signals::signal<void(T)> valueCommitted;
};

} // namespace kvon
