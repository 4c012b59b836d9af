#pragma once

// What both image row implementations share: they own their row widget
// through a guarded pointer (a section's Qt parent may destroy it first; it
// is then neither used nor deleted again) and keep the row's children after
// the widget's own content in "m_ChildrenHorizontalLayout".

#include <UIPlatform/API/ContainerWidgetImpl.h>
#include <UIPlatform/API/Widget.h>

#include <QHBoxLayout>
#include <QPointer>

namespace kvon {

template <typename RowWidget>
class RowImageImplBase : public ContainerWidgetImpl {
public:
    explicit RowImageImplBase(const std::wstring& styleSheetFileName)
        : ContainerWidgetImpl(std::wstring(), std::wstring())
        , m_widget(new RowWidget())
    {
        setStyleSheetFileName(styleSheetFileName, std::wstring());
    }

    ~RowImageImplBase() override
    {
        signals::disconnect_all(m_widgetSubscriptions, false);
        delete m_widget.data();
    }

    QWidget* getQWidget() const override { return m_widget.data(); }
    QLayout* getLayout() const override { return m_widget ? m_widget->getChildrenHorizontalLayout() : nullptr; }

    void onChildAdded(const WidgetPtr& child) override
    {
        QWidget* item = child ? child->getQWidget() : nullptr;
        if (m_widget && item)
            m_widget->getChildrenHorizontalLayout()->addWidget(item, 0);
        ContainerWidgetImpl::onChildAdded(child);
    }

    void onChildRemoved(const WidgetPtr& child) override
    {
        removeChildQWidget(child);
        ContainerWidgetImpl::onChildRemoved(child);
    }

    RowWidget* rowWidget() const { return m_widget.data(); }

protected:
    QPointer<RowWidget> m_widget;
    signals::connections m_widgetSubscriptions;
};

} // namespace kvon
