#include <UIPlatform/API/impl/Dropdown/DropdownImpl.h>

#include <UIPlatform/API/CoordUtils.h>
#include <UIPlatform/API/VirtualDesktop.h>
#include <UIPlatform/API/impl/Dropdown/DropdownQWidget.h>
#include <UIPlatform/API/impl/Dropdown/DropdownRow.h>
#include <UIPlatform/API/impl/Dropdown/DropdownRowImpl.h>
#include <UIPlatform/API/impl/Dropdown/DropdownRowQWidget.h>
#include <UIPlatform/API/impl/Dropdown/DropdownSection.h>

#include <QVariant>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFrame>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kvon {

using uiplatform::dropdown::Dropdown;
using uiplatform::dropdown::DropdownRow;
using uiplatform::dropdown::DropdownSection;

namespace {
const wchar_t* dropdownImplSheet(Dropdown::Style style)
{
    switch (style) {
    case Dropdown::Style::PanelStyle:
        return L"Dropdown_PanelStyle.qss";
    case Dropdown::Style::PanelStyleWide:
        return L"Dropdown_PanelStyle_Wide.qss";
    default:
        return L"Dropdown.qss";
    }
}

void dropdownImplRowProperty(QWidget* row, const char* name, bool value)
{
    // Rows that never qualified carry no such property at all.
    if (value || row->property(name).isValid())
        row->setProperty(name, value);
}
} // namespace

DropdownImpl::DropdownImpl(QWidget* parent, Dropdown::Style style, const std::wstring& configStyleSheet)
    : m_popup(new DropdownQWidget(parent))
    , m_style(style)
    , m_configStyleSheet(configStyleSheet)
{
    if (getStyleSheetFileName().empty())
        setStyleSheetFileName(dropdownImplSheet(style), configStyleSheet);
    DropdownQWidget* popup = m_popup.data();
    m_popupSubscriptions += popup->scrollRangeChanged.connect([this] {
        QScrollBar* bar = m_popup ? m_popup->scrollArea()->verticalScrollBar() : nullptr;
        const bool shown = bar && bar->minimum() != bar->maximum();
        if (shown != m_scrollBarShown) {
            m_scrollBarShown = shown;
            refresh();
        }
    });
    m_popupSubscriptions +=
        popup->visibilityChanging.connect([this](bool visible, bool* cancel) { onVisibilityChanging(visible, cancel); });
    m_popupSubscriptions += popup->heightDragged.connect([this](int height) { onHeightDragged(height); });
}

DropdownImpl::~DropdownImpl()
{
    signals::disconnect_all(m_popupSubscriptions, false);
    m_topCap.reset();
    m_bottomCap.reset();
    delete m_popup.data();
}

DropdownQWidget* DropdownImpl::popup() const
{
    return m_popup.data();
}

QWidget* DropdownImpl::getQWidget() const
{
    return m_popup.data();
}

QLayout* DropdownImpl::getLayout() const
{
    return m_popup ? m_popup->childrenLayout() : nullptr;
}

void DropdownImpl::show()
{
    refresh();
    if (!m_visibilitySync)
        WidgetImpl::show();
}

void DropdownImpl::hide()
{
    if (!m_visibilitySync)
        WidgetImpl::hide();
}

void DropdownImpl::onVisibilityChanging(bool visible, bool* cancel)
{
    if (!m_owner)
        return;
    m_visibilitySync = true;
    const bool accepted = m_owner->setVisible(visible);
    m_visibilitySync = false;
    if (!accepted && cancel)
        *cancel = true;
}

void DropdownImpl::onChildAdded(const WidgetPtr& child)
{
    if (m_popup && child && child->getQWidget())
        m_popup->childrenLayout()->addWidget(child->getQWidget(), 0, Qt::AlignTop);
    ContainerWidgetImpl::onChildAdded(child);
}

void DropdownImpl::onChildInserted(int index, const WidgetPtr& child)
{
    if (m_popup && child && child->getQWidget())
        m_popup->childrenLayout()->insertWidget(index, child->getQWidget(), 0, Qt::AlignTop);
    ContainerWidgetImpl::onChildAdded(child);
}

void DropdownImpl::onChildRemoved(const WidgetPtr& child)
{
    removeChildQWidget(child);
    ContainerWidgetImpl::onChildRemoved(child);
    if (auto* row = dynamic_cast<DropdownRow*>(child.get()))
        if (DropdownRowQWidget* widget = row->getImpl()->rowWidget())
            widget->hoveredChanged.disconnect_all(false);
}

void DropdownImpl::showAnchored(const BBox<2, int>& anchorBox)
{
    if (!m_popup)
        return;
    m_popup->setAnchorRect(anchorBox);
    WidgetImpl::show();
    if (!m_popup)
        return;
    QPushButton* arrow = m_popup->anchorButton();
    // Without an arrow the popup's top-left corner meets the box's bottom edge.
    QPoint tip(0, 0);
    if (m_popup->activeAnchorButton())
        tip = arrow->mapTo(m_popup.data(), QPoint(arrow->width() / 2, arrow->height()));
    const int left = (anchorBox.min[0] + anchorBox.max[0]) / 2 - tip.x();
    const int top = anchorBox.max[1] - tip.y();
    BBox<2, int> target;
    target.min = Vec<2, int>(left, top);
    target.max = Vec<2, int>(left + m_popup->width(), top + m_popup->height());
    using uiplatform::coordinates::CoordUtils;
    using uiplatform::coordinates::VirtualDesktop;
    const BBox<2, int> available = VirtualDesktop::ScreenAt(anchorBox, true).desktopAvailableBounds();
    const BBox<2, int> moved = CoordUtils::MoveBoxIntoBox(target, available);
    m_popup->move(moved.min[0], moved.min[1]);
}

void DropdownImpl::ensureRowVisible(QWidget* row)
{
    if (!m_popup || !row)
        return;
    m_popup->updateGeometry();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!m_popup)
        return;
    auto* area = m_popup->scrollArea();
    area->ensureWidgetVisible(row, area->width() / 2, area->height());
}

void DropdownImpl::showAnchor(bool show)
{
    if (m_popup)
        m_popup->setAnchor(show ? Dropdown::AnchorPosition::Right : Dropdown::AnchorPosition::None, 0);
}

std::shared_ptr<DropdownRow> DropdownImpl::makeCap(QLayout* layout)
{
    auto cap = std::make_shared<DropdownRow>(nullptr, m_style, m_configStyleSheet);
    if (layout && cap->getQWidget())
        layout->addWidget(cap->getQWidget());
    // Its layout changes refresh the popup; it is not a list row.
    ContainerWidgetImpl::onChildAdded(cap);
    return cap;
}

std::shared_ptr<DropdownRow> DropdownImpl::getTopCap()
{
    if (!m_topCap && m_popup) {
        m_topCap = makeCap(m_popup->topCapLayout());
        if (auto* w = m_topCap->getImpl()->rowWidget())
            w->setDisableHover(m_capsHoverDisabled);
    }
    return m_topCap;
}

std::shared_ptr<DropdownRow> DropdownImpl::getBottomCap()
{
    if (!m_bottomCap && m_popup) {
        m_bottomCap = makeCap(m_popup->bottomCapLayout());
        setTopBottomCapDisableHover(true);
    }
    return m_bottomCap;
}

void DropdownImpl::setTopBottomCapDisableHover(bool disable)
{
    m_capsHoverDisabled = disable;
    for (const auto& cap : {m_topCap, m_bottomCap})
        if (cap)
            if (auto* w = cap->getImpl()->rowWidget())
                w->setDisableHover(disable);
}

void DropdownImpl::setTopCapVisible(bool visible)
{
    m_topCapVisible = visible;
    if (m_popup)
        m_popup->topCapFrame()->setVisible(visible);
}

void DropdownImpl::setBottomCapVisible(bool visible)
{
    m_bottomCapVisible = visible;
    if (m_popup)
        m_popup->bottomCapFrame()->setVisible(visible);
}

void DropdownImpl::setOverrideTopCapsVisibilityOnScrollbar(bool override)
{
    if (override == m_overrideTopCaps)
        return;
    m_overrideTopCaps = override;
    refresh();
}

void DropdownImpl::onHeightDragged(int height)
{
    m_maxListHeight = height;
    if (m_popup)
        m_popup->setUpdatesEnabled(false);
    refresh();
    if (m_popup)
        m_popup->setUpdatesEnabled(true);
    resized.emit(true);
}

void DropdownImpl::updateUI()
{
    // Rows come and go while the popup is hidden; it is refreshed when shown.
    if (m_popup && m_popup->isVisible())
        refresh();
}

void DropdownImpl::refresh()
{
    DropdownQWidget* popup = m_popup.data();
    if (!popup)
        return;
    m_topCapVisible = (m_topCapVisible && m_overrideTopCaps && m_scrollBarShown) || (m_topCap && m_topCap->hasChildren());
    popup->topCapFrame()->setVisible(m_topCapVisible);
    m_bottomCapVisible = (m_bottomCapVisible && m_scrollBarShown) || (m_bottomCap && m_bottomCap->hasChildren()) ||
                         popup->isResizable();
    popup->bottomCapFrame()->setVisible(m_bottomCapVisible);

    using Anchor = Dropdown::AnchorPosition;
    const Anchor anchor = popup->anchorPosition();
    const bool atBottom = popup->isAnchorAtBottom();
    QVBoxLayout* list = popup->childrenLayout();
    const int count = list->count();
    int lastIndex = -1;
    for (int i = 0; i < count; ++i)
        if (qobject_cast<DropdownRowQWidget*>(list->itemAt(i)->widget()))
            lastIndex = i;
    for (int i = 0; i < count; ++i) {
        auto* row = qobject_cast<DropdownRowQWidget*>(list->itemAt(i)->widget());
        if (!row)
            continue;
        const bool first = i == 0 && !m_flatCap && !m_topCapVisible;
        const bool last = i == lastIndex && !m_bottomCapVisible;
        row->setProperty("isRowIndexPair", i % 2 == 0);
        dropdownImplRowProperty(row, "firstRow", first);
        dropdownImplRowProperty(row, "lastRow", last);
        dropdownImplRowProperty(row, "sharpLeftCorner", !atBottom && anchor == Anchor::Left && first);
        dropdownImplRowProperty(row, "sharpRightCorner", !atBottom && anchor == Anchor::Right && first);
        dropdownImplRowProperty(row, "sharpLeftBottomCorner", atBottom && anchor == Anchor::Left && last);
        dropdownImplRowProperty(row, "sharpRightBottomCorner", atBottom && anchor == Anchor::Right && last);
    }
    const bool lastParity = lastIndex >= 0 && lastIndex % 2 == 0;
    if (m_bottomCap) {
        const auto items = m_bottomCap->getChildren();
        if (!items.empty())
            if (auto* section = dynamic_cast<DropdownSection*>(items.front().get()))
                section->setRowIndexPair(lastIndex < 0 ? true : !lastParity);
    }
    if (atBottom && !m_bottomCapVisible) {
        popup->anchorButton()->setProperty("isRowIndexPair", lastParity);
        popup->anchorButton()->setProperty("isAttachedToLastRow", true);
    }
    polish();
    if (m_maxListHeight >= 0)
        popup->scrollArea()->setMaximumHeight(m_maxListHeight);
    popup->adjustToContents();
}

} // namespace kvon
