#include <UIPlatform/API/impl/Dropdown/DropdownRowImpl.h>

#include <UIPlatform/API/Widget.h>
#include <UIPlatform/API/impl/Dropdown/DropdownRowQWidget.h>
#include <UIPlatform/API/impl/Panel/RowImpl.h>

#include <QHBoxLayout>

namespace kvon {

DropdownRowImpl::DropdownRowImpl(uiplatform::dropdown::Dropdown::Style style, const std::wstring& configStyleSheet)
    : m_widget(new DropdownRowQWidget())
{
    setStyleSheetFileName(style == uiplatform::dropdown::Dropdown::Style::Default ? L"DropdownRow.qss"
                                                                                 : L"DropdownRow_PanelStyle.qss",
                          configStyleSheet);
    m_widgetSubscriptions += m_widget->clicked.connect([this] { clicked.emit(true); });
    m_widgetSubscriptions += m_widget->selectedChanged.connect([this](bool s) { selectedChanged.emit(true, s); });
    m_widgetSubscriptions +=
        m_widget->visibilityChanged.connect([this](bool v) { visibilityChanged.emit(true, v); });
}

DropdownRowImpl::~DropdownRowImpl()
{
    signals::disconnect_all(m_widgetSubscriptions, false);
    delete m_widget.data();
}

DropdownRowQWidget* DropdownRowImpl::rowWidget() const
{
    return m_widget.data();
}

QWidget* DropdownRowImpl::getQWidget() const
{
    return m_widget.data();
}

QLayout* DropdownRowImpl::getLayout() const
{
    return m_widget ? m_widget->childrenLayout() : nullptr;
}

void DropdownRowImpl::onChildAdded(const WidgetPtr& child)
{
    if (m_widget && child && child->getQWidget())
        m_widget->childrenLayout()->addWidget(child->getQWidget(), 0);
    ContainerWidgetImpl::onChildAdded(child);
}

void DropdownRowImpl::onChildRemoved(const WidgetPtr& child)
{
    removeChildQWidget(child);
    ContainerWidgetImpl::onChildRemoved(child);
}

void DropdownRowImpl::hideSpacers()
{
    if (m_widget)
        m_widget->hideSpacers();
}

void DropdownRowImpl::setSelected(bool selected)
{
    if (m_widget)
        m_widget->setSelected(selected);
}

void DropdownRowImpl::setEnabled(bool enabled)
{
    if (m_widget)
        m_widget->setEnabled(enabled);
}

void DropdownRowImpl::updateUI()
{
    RowImpl::alignRowControls(getLayout());
}

} // namespace kvon
