#pragma once

// Qt side of a list section: the title bar's flags, the rows' widgets in the
// vertical list, and the "isSelected" / "isHovered" style properties of each
// row's widgets.

#include <UIPlatform/API/ContainerWidgetImpl.h>
#include <UIPlatform/API/Qt/KeepAlive.h>

#include <map>
#include <memory>

namespace kvon {

class ListSectionQWidget;

class ListSectionImpl : public ContainerWidgetImpl {
public:
    // An empty style sheet stands for "ListSection.qss".
    explicit ListSectionImpl(const std::wstring& styleSheetFileName);
    ~ListSectionImpl() override;

    QWidget* getQWidget() const override;
    QLayout* getLayout() const override;
    void onChildAdded(const WidgetPtr& child) override;
    void onChildRemoved(const WidgetPtr& child) override;

    ListSectionQWidget* getListSectionQWidget() const;
    void setTitle(const std::string& title);
    void setButtonTitle(const std::string& title);
    void setShowTitleBar(bool show);
    void setShowButton(bool show);
    void setButtonEnabled(bool enabled);
    void setEnabled(bool enabled);
    void setWidgetVisible(bool visible);

    signals::signal<void()> titleButtonClicked;

protected:
    void updateUI() override;

private:
    uiplatform::qt::KeepAlive m_widget;
    bool m_showTitleBar = true;
    bool m_showButton = false;
    bool m_buttonEnabled = false;
    signals::connections m_widgetSubscriptions;
    std::map<const void*, signals::connection> m_rowHoverSubscriptions;
};

} // namespace kvon
