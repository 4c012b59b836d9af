#pragma once

// Qt side of an input field: the field widget (kept alive when a parent
// window goes, deleted with this object), its widgets and its marker.

#include <UIPlatform/API/ContainerWidgetImpl.h>
#include <UIPlatform/API/Qt/KeepAlive.h>

namespace kvon {

class InputWidgetFieldQWidget;

class InputWidgetFieldImpl : public ContainerWidgetImpl {
public:
    explicit InputWidgetFieldImpl(const std::wstring& styleSheetFileName);
    ~InputWidgetFieldImpl() override;

    QWidget* getQWidget() const override;
    QLayout* getLayout() const override;
    void onChildAdded(const WidgetPtr& child) override;
    void onChildRemoved(const WidgetPtr& child) override;
    void onMarkerChanged(int marker) override;

    InputWidgetFieldQWidget* fieldWidget() const;
    // Emits lockToggled only with `notify`: a change from code is no edit.
    virtual void setLockState(bool locked, bool notify);
    void setLockable(bool lockable);
    void setLocked(bool locked);

    signals::signal<void(bool)> lockToggled;
    signals::signal<void()> hintsRequested;
    signals::signal<void(bool&)> returnPressed;

private:
    uiplatform::qt::KeepAlive m_widget;
    signals::connections m_widgetSubscriptions;
};

} // namespace kvon
