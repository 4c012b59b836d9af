#include <UIPlatform/API/impl/Panel/ListSectionRowImpl.h>

#include <UIPlatform/API/Qt/ListSectionRowQWidget.h>
#include <UIPlatform/API/Widget.h>
#include <UIPlatform/API/impl/Panel/RowImpl.h>

#include <QHBoxLayout>

namespace kvon {

ListSectionRowImpl::ListSectionRowImpl(const std::wstring& styleSheetFileName, QWidget* host)
    : ContainerWidgetImpl(std::wstring(), std::wstring()), m_widget(new ListSectionRowQWidget(host))
{
    setStyleSheetFileName(styleSheetFileName.empty() ? std::wstring(L"ListSectionRow.qss") : styleSheetFileName,
                          std::wstring());
    ListSectionRowQWidget* widget = getRowQWidget();
    m_widgetSubscriptions += widget->rowClicked.connect([this] { rowClicked.emit(true); });
    m_widgetSubscriptions += widget->visibilityChanged.connect([this] {
        // Qt shows a child with its parent; a row the program hid stays hidden.
        ListSectionRowQWidget* row = getRowQWidget();
        if (row && row->isVisible() && !m_explicitVisible)
            row->setVisible(false);
    });
}

ListSectionRowImpl::~ListSectionRowImpl()
{
    signals::disconnect_all(m_widgetSubscriptions, false);
    rowClicked.disconnect_all(false);
    QWidget* widget = getQWidget();
    m_widget.reset();
    delete widget;
}

ListSectionRowQWidget* ListSectionRowImpl::getRowQWidget() const
{
    return static_cast<ListSectionRowQWidget*>(m_widget.obj());
}

QWidget* ListSectionRowImpl::getQWidget() const
{
    return getRowQWidget();
}

QLayout* ListSectionRowImpl::getLayout() const
{
    ListSectionRowQWidget* widget = getRowQWidget();
    return widget ? widget->childrenHorizontalLayout() : nullptr;
}

void ListSectionRowImpl::onChildAdded(const WidgetPtr& child)
{
    auto* layout = static_cast<QHBoxLayout*>(getLayout());
    QWidget* item = child ? child->getQWidget() : nullptr;
    if (layout && item)
        layout->addWidget(item, 0);
    ContainerWidgetImpl::onChildAdded(child);
}

void ListSectionRowImpl::onChildRemoved(const WidgetPtr& child)
{
    removeChildQWidget(child);
    ContainerWidgetImpl::onChildRemoved(child);
}

void ListSectionRowImpl::updateUI()
{
    RowImpl::alignRowControls(getLayout());
}

void ListSectionRowImpl::setSelected(bool selected)
{
    if (ListSectionRowQWidget* widget = getRowQWidget())
        widget->setSelected(selected);
}

void ListSectionRowImpl::setEnabled(bool enabled)
{
    if (QWidget* widget = getQWidget())
        widget->setEnabled(enabled);
}

void ListSectionRowImpl::setExplicitVisible(bool visible)
{
    m_explicitVisible = visible;
    QWidget* widget = getQWidget();
    if (!widget)
        return;
    // Showing a widget without a parent would open it as a window, and one
    // made under its section's widget but not yet in its layout would be
    // shown and laid out alone there: both are shown when the layout takes
    // them. Hiding it marks it hidden, so Qt leaves it hidden.
    if (!visible || (widget->parentWidget() && widget->testAttribute(Qt::WA_LaidOut)))
        widget->setVisible(visible);
}

} // namespace kvon
