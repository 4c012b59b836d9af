#pragma once

// Qt side of a drop-down row: owns the row frame (unless Qt destroyed it
// first), places the items and relays the frame's notifications.

#include <UIPlatform/API/ContainerWidgetImpl.h>
#include <UIPlatform/API/impl/Dropdown/Dropdown.h>

#include <QPointer>

namespace kvon {

class DropdownRowQWidget;

class DropdownRowImpl : public ContainerWidgetImpl {
public:
    DropdownRowImpl(uiplatform::dropdown::Dropdown::Style style, const std::wstring& configStyleSheet);
    ~DropdownRowImpl() override;

    QWidget* getQWidget() const override;
    QLayout* getLayout() const override;
    void onChildAdded(const WidgetPtr& child) override;
    void onChildRemoved(const WidgetPtr& child) override;

    DropdownRowQWidget* rowWidget() const;
    void hideSpacers();
    void setSelected(bool selected);
    void setEnabled(bool enabled);

    signals::signal<void()> clicked;
    signals::signal<void(bool)> selectedChanged;
    signals::signal<void(bool)> visibilityChanged;

protected:
    void updateUI() override;

private:
    QPointer<DropdownRowQWidget> m_widget;
    signals::connections m_widgetSubscriptions;
};

} // namespace kvon
