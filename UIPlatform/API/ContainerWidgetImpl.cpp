#include "ContainerWidgetImpl.h"

#include "ContainerWidget.h"

#include <QLayout>
#include <QSpacerItem>
#include <QWidget>

namespace kvon {

ContainerWidgetImpl::ContainerWidgetImpl()
    : ContainerWidgetImpl(std::wstring(), std::wstring())
{
}

ContainerWidgetImpl::ContainerWidgetImpl(const std::wstring& styleSheetFileName,
                                         const std::wstring& configStyleSheetFileName)
    : WidgetImpl(styleSheetFileName, configStyleSheetFileName)
{
}

ContainerWidgetImpl::~ContainerWidgetImpl()
{
    for (auto& entry : m_childSubscriptions)
        signals::disconnect_all(*entry.second, false);
    // Spacers still in a layout are deleted with it.
}

void ContainerWidgetImpl::repolish()
{
    for (const WidgetPtr& child : m_children)
        child->repolish();
    WidgetImpl::repolish();
}

void ContainerWidgetImpl::addSpacer()
{
    QLayout* layout = getLayout();
    if (!layout)
        return;
    auto* spacer = new QSpacerItem(0, 0, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
    m_spacers.push_back(spacer);
    layout->addItem(spacer);
}

void ContainerWidgetImpl::removeAllSpacers()
{
    QLayout* layout = getLayout();
    for (QSpacerItem* spacer : m_spacers) {
        if (layout)
            layout->removeItem(spacer);
        delete spacer;
    }
    m_spacers.clear();
}

void ContainerWidgetImpl::onMarkerChanged(int)
{
}

void ContainerWidgetImpl::onChildAdded(const WidgetPtr& child)
{
    if (!child)
        return;
    auto& subscriptions = m_childSubscriptions[child.get()];
    if (!subscriptions)
        subscriptions = std::make_unique<signals::connections>();
    uiplatform::widget::Widget* raw = child.get();
    *subscriptions += child->layoutChanged().connect([this] { onChildLayoutChanged(); });
    *subscriptions += child->explicitVisibilityChanged().connect([this, raw](bool visible) {
        for (const WidgetPtr& c : m_children)
            if (c.get() == raw) {
                onChildExplicitVisibilityChanged(c, visible);
                return;
            }
    });
    if (auto* container = dynamic_cast<uiplatform::widget::ContainerWidget*>(raw))
        *subscriptions += container->marker()->valueChanged.connect(
            [this](const Platform::Properties::Property*, const Dom&) { childMarkerChanged.emit(true); });
    *subscriptions += layoutChanged.connect([raw] { raw->onParentLayoutChanged(); });
}

void ContainerWidgetImpl::onChildRemoved(const WidgetPtr& child)
{
    const auto found = m_childSubscriptions.find(child.get());
    if (found == m_childSubscriptions.end())
        return;
    signals::disconnect_all(*found->second, false);
    m_childSubscriptions.erase(found);
}

void ContainerWidgetImpl::onChildInserted(int, const WidgetPtr& child)
{
    onChildAdded(child);
}

void ContainerWidgetImpl::onChildLayoutChanged()
{
    updateUI();
    layoutChanged.emit(true);
}

void ContainerWidgetImpl::onChildExplicitVisibilityChanged(const WidgetPtr&, bool)
{
}

void ContainerWidgetImpl::removeChildQWidget(const WidgetPtr& child)
{
    QLayout* layout = getLayout();
    QWidget* widget = child ? child->getQWidget() : nullptr;
    if (!layout || !widget)
        return;
    layout->removeWidget(widget);
    widget->setParent(nullptr);
}

} // namespace kvon
