#pragma once

// Qt side of a list-section row: its items side by side, the relay of its
// clicks, and a row hidden by the program staying hidden when Qt shows it.

#include <UIPlatform/API/ContainerWidgetImpl.h>
#include <UIPlatform/API/Qt/KeepAlive.h>

namespace kvon {

class ListSectionRowQWidget;

class ListSectionRowImpl : public ContainerWidgetImpl {
public:
    // An empty style sheet stands for "ListSectionRow.qss". The row's widget
    // is made under `host` when given: the widget whose layout will hold it.
    explicit ListSectionRowImpl(const std::wstring& styleSheetFileName, QWidget* host = nullptr);
    ~ListSectionRowImpl() override;

    QWidget* getQWidget() const override;
    QLayout* getLayout() const override;
    void onChildAdded(const WidgetPtr& child) override;
    void onChildRemoved(const WidgetPtr& child) override;

    ListSectionRowQWidget* getRowQWidget() const;
    void setSelected(bool selected);
    void setEnabled(bool enabled);
    void setExplicitVisible(bool visible);

    signals::signal<void()> rowClicked;

protected:
    void updateUI() override;

private:
    uiplatform::qt::KeepAlive m_widget;
    bool m_explicitVisible = true;
    signals::connections m_widgetSubscriptions;
};

} // namespace kvon
