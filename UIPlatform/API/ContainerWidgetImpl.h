#pragma once

// Implementation side of a container: the children, per-child subscriptions
// and spacers. Subclasses place the children's Qt widgets in their layout.

#include <UIPlatform/API/WidgetImpl.h>

#include <map>
#include <memory>
#include <vector>

class QLayout;
class QSpacerItem;

namespace kvon {

namespace uiplatform::widget {
class ContainerWidget;
class Widget;
}

class ContainerWidgetImpl : public WidgetImpl {
public:
    using WidgetPtr = std::shared_ptr<uiplatform::widget::Widget>;

    ContainerWidgetImpl();
    ContainerWidgetImpl(const std::wstring& styleSheetFileName, const std::wstring& configStyleSheetFileName);
    ~ContainerWidgetImpl() override;

    // Every child's repolish in order, then the container's own.
    void repolish() override;

    // The Qt layout that holds the children.
    virtual QLayout* getLayout() const = 0;
    virtual void addSpacer();
    virtual void removeAllSpacers();
    // Subclasses show the marker.
    virtual void onMarkerChanged(int marker);
    virtual void onChildAdded(const WidgetPtr& child);
    virtual void onChildRemoved(const WidgetPtr& child);
    virtual void onChildInserted(int index, const WidgetPtr& child);
    virtual void onChildLayoutChanged();
    virtual void onChildExplicitVisibilityChanged(const WidgetPtr& child, bool visible);
    // Takes the child's Qt widget out of the layout and clears its Qt parent.
    virtual void removeChildQWidget(const WidgetPtr& child);

    // Raised when the "marker" of a child container changes.
    signals::signal<void()> childMarkerChanged;

protected:
    friend class uiplatform::widget::ContainerWidget;

    std::vector<WidgetPtr> m_children;
    std::vector<QSpacerItem*> m_spacers;
    std::map<const uiplatform::widget::Widget*, std::unique_ptr<signals::connections>> m_childSubscriptions;
};

} // namespace kvon
