#pragma once

// Qt side of a panel row: the row widget, the row's controls in its layout
// (the first aligned left, the last right) and the row's validation marker.

#include <UIPlatform/API/ContainerWidgetImpl.h>
#include <UIPlatform/API/Qt/KeepAlive.h>

#include <string>

namespace kvon {

namespace uiplatform::panel {
class Row;
}

class RowQWidget;

class RowImpl : public ContainerWidgetImpl {
public:
    RowImpl(uiplatform::panel::Row* row, const std::wstring& styleSheetFileName,
            const std::wstring& configStyleSheetFileName);
    ~RowImpl() override;

    QWidget* getQWidget() const override;
    QLayout* getLayout() const override;
    void onMarkerChanged(int marker) override;
    void onChildAdded(const WidgetPtr& child) override;

    RowQWidget* getRowQWidget() const;
    // The row widget and with it every control of the row.
    void setEnabled(bool enabled);

    // A row's layout rule, shared by every kind of row: with more than one
    // control, the first is aligned left and the last right.
    static void alignRowControls(QLayout* layout);

protected:
    void updateUI() override;

private:
    uiplatform::qt::KeepAlive m_widget;
};

} // namespace kvon
