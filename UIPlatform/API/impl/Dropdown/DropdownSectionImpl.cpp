#include <UIPlatform/API/impl/Dropdown/DropdownSectionImpl.h>

#include <UIPlatform/API/impl/Dropdown/DropdownRow.h>
#include <UIPlatform/API/impl/Dropdown/DropdownRowImpl.h>
#include <UIPlatform/API/impl/Dropdown/DropdownRowQWidget.h>

#include <QVariant>
#include <QVBoxLayout>

namespace kvon {

using uiplatform::dropdown::DropdownRow;
using uiplatform::dropdown::DropdownSection;

DropdownSectionImpl::DropdownSectionImpl(const std::wstring& styleSheet, const std::wstring& configStyleSheet)
    : m_widget(new QWidget())
{
    m_widget->setObjectName(QStringLiteral("DropdownSectionQWidget"));
    m_widget->resize(400, 100);
    m_layout = new QVBoxLayout(m_widget.data());
    m_layout->setObjectName(QStringLiteral("m_ChildrenVerticalLayout"));
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    setStyleSheetFileName(styleSheet.empty() ? std::wstring(L"DropdownSection.qss") : styleSheet, configStyleSheet);
}

DropdownSectionImpl::~DropdownSectionImpl()
{
    for (auto& entry : m_hoverSubscriptions)
        entry.second.disconnect(false);
    delete m_widget.data();
}

QWidget* DropdownSectionImpl::getQWidget() const
{
    return m_widget.data();
}

QLayout* DropdownSectionImpl::getLayout() const
{
    return m_widget ? m_layout : nullptr;
}

void DropdownSectionImpl::onChildAdded(const WidgetPtr& child)
{
    if (m_widget && child && child->getQWidget())
        m_layout->addWidget(child->getQWidget(), 0, Qt::AlignTop);
    ContainerWidgetImpl::onChildAdded(child);
    if (auto* row = dynamic_cast<DropdownRow*>(child.get()))
        if (DropdownRowQWidget* widget = row->getImpl()->rowWidget())
            m_hoverSubscriptions[child.get()] = widget->hoveredChanged.connect([this] { updateUI(); });
}

void DropdownSectionImpl::onChildRemoved(const WidgetPtr& child)
{
    removeChildQWidget(child);
    const auto found = m_hoverSubscriptions.find(child.get());
    if (found != m_hoverSubscriptions.end()) {
        found->second.disconnect(false);
        m_hoverSubscriptions.erase(found);
    }
    ContainerWidgetImpl::onChildRemoved(child);
}

void DropdownSectionImpl::setRowIndexPair(bool pair)
{
    m_rowIndexPair = pair;
    updateUI();
}

void DropdownSectionImpl::updateUI()
{
    if (!m_widget)
        return;
    const int count = m_layout->count();
    for (int i = 0; i < count; ++i) {
        auto* row = qobject_cast<DropdownRowQWidget*>(m_layout->itemAt(i)->widget());
        if (!row)
            continue;
        row->setProperty("isRowIndexPair", (i % 2 == 0) == m_rowIndexPair);
        row->setProperty("lastRow", i == count - 1 && m_addedToCap == DropdownSection::BottomCap);
        row->setProperty("firstRow", i == 0 && m_addedToCap == DropdownSection::TopCap);
        const bool enabled = row->isEnabled();
        for (QWidget* inner : row->findChildren<QWidget*>()) {
            inner->setProperty("isSelected", row->isSelected() && enabled);
            inner->setProperty("isHovered", row->isHovered() && enabled);
        }
    }
    polish();
}

} // namespace kvon
