#pragma once

// Qt side of an input widget: the floating window (kept alive when its
// parent window goes, deleted with this object), its fields in a row.

#include <UIPlatform/API/ContainerWidgetImpl.h>
#include <UIPlatform/API/Qt/KeepAlive.h>

namespace kvon {

class InputWidgetQWidget;

class InputWidgetImpl : public ContainerWidgetImpl {
public:
    explicit InputWidgetImpl(const std::wstring& styleSheetFileName);
    ~InputWidgetImpl() override;

    QWidget* getQWidget() const override;
    QLayout* getLayout() const override;
    void onChildAdded(const WidgetPtr& child) override;
    void onChildRemoved(const WidgetPtr& child) override;
    void onChildLayoutChanged() override;

    InputWidgetQWidget* window() const;
    void setWindowVisible(bool visible);
    void setAvoidMovedOverCursor(bool avoid);

    signals::signal<void(bool)> activeWindowChanged;

protected:
    void updateUI() override;

private:
    uiplatform::qt::KeepAlive m_window;
    signals::connection m_activation;
};

} // namespace kvon
