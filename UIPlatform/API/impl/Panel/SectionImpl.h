#pragma once

// Qt side of a panel section: the section widget with its title bar and the
// scroll area of rows. Rows that are explicitly hidden stay out of the
// layout. Collapsing and expanding run through the collapse button, so a
// click and a program change behave alike.

#include <UIPlatform/API/ContainerWidgetImpl.h>
#include <UIPlatform/API/Qt/KeepAlive.h>

#include <signals.h>

#include <string>
#include <vector>

namespace kvon {

class SectionQWidget;

class SectionImpl : public ContainerWidgetImpl {
public:
    SectionImpl(const std::wstring& styleSheetFileName, const std::wstring& configStyleSheetFileName);
    ~SectionImpl() override;

    QWidget* getQWidget() const override;
    QLayout* getLayout() const override;
    void onMarkerChanged(int marker) override;
    void onChildAdded(const WidgetPtr& child) override;
    void onChildRemoved(const WidgetPtr& child) override;
    void onChildInserted(int index, const WidgetPtr& child) override;
    void onChildExplicitVisibilityChanged(const WidgetPtr& child, bool visible) override;
    // Public: the panel refreshes its sections when its place in a stack changes.
    void updateUI() override;

    SectionQWidget* getSectionQWidget() const;
    const std::vector<WidgetPtr>& children() const { return m_children; }

    void setTitle(const std::string& title);
    // Checks the collapse button; a change runs the collapse sequence.
    void setCollapsed(bool collapsed);
    void setCollapsedButtonToolTip(const std::string& toolTip);
    void setShowTitleBar(bool show);
    bool isCollapsed() const;
    bool rowsNeedScrolling() const;
    // Scrolls so that the child's widget shows, with 50 pixels around it.
    void ensureChildVisible(const WidgetPtr& child);

    // Around the layout update of a collapse or expansion, with the new state.
    signals::signal<void(bool)> collapsing;
    signals::signal<void(bool)> collapsed;

private:
    void onCollapseToggled(bool collapsedNow);
    // Puts the row's widget where it belongs among the rows that show.
    void insertAtVisiblePosition(const WidgetPtr& child);

    uiplatform::qt::KeepAlive m_widget;
    bool m_showTitleBar = true;
};

} // namespace kvon
