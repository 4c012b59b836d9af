/*
 * Keeps a list section's Qt widget in step with its children and flags. Added children go into the
 * widget's vertical layout, and rows among them also get a hover subscription that leads back to
 * updateUI. The flag setters store their value and call updateUI, which pushes flags and row
 * states to Qt in one pass. Title button clicks travel the other way, from the widget to this
 * object's own signal.
 */
#include <UIPlatform/API/impl/Panel/ListSectionImpl.h>

#include <UIPlatform/API/Qt/ListSectionQWidget.h>
#include <UIPlatform/API/Qt/ListSectionRowQWidget.h>
#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/API/Qt/QElidePushButton.h>
#include <UIPlatform/API/Widget.h>
#include <UIPlatform/Qt/QtUtils.h>

#include <QFrame>
#include <QVBoxLayout>

namespace kvon {

ListSectionImpl::ListSectionImpl(const std::wstring& styleSheetFileName)
    : ContainerWidgetImpl(std::wstring(), std::wstring()), m_widget(new ListSectionQWidget())
{
    setStyleSheetFileName(styleSheetFileName.empty() ? std::wstring(L"ListSection.qss") : styleSheetFileName,
                          std::wstring());
    m_widgetSubscriptions += getListSectionQWidget()->titleButtonClicked.connect([this] {
        titleButtonClicked.emit(true);
    });
}

ListSectionImpl::~ListSectionImpl()
{
    // The callbacks capture this, so they are cut before the widget is deleted; nothing the widget
    // emits while it goes down can then reach this object.
    for (auto& subscription : m_rowHoverSubscriptions)
        subscription.second.disconnect(false);
    signals::disconnect_all(m_widgetSubscriptions, false);
    titleButtonClicked.disconnect_all(false);
    // The pointer is read through m_widget, so it has to be fetched before the reset.
    QWidget* widget = getQWidget();
    m_widget.reset();
    delete widget;
}

ListSectionQWidget* ListSectionImpl::getListSectionQWidget() const
{
    // The cast holds because the constructor puts a ListSectionQWidget there. Callers check the
    // result for null.
    return static_cast<ListSectionQWidget*>(m_widget.obj());
}

QWidget* ListSectionImpl::getQWidget() const
{
    return getListSectionQWidget();
}

QLayout* ListSectionImpl::getLayout() const
{
    ListSectionQWidget* widget = getListSectionQWidget();
    return widget ? widget->childrenVerticalLayout() : nullptr;
}

void ListSectionImpl::onChildAdded(const WidgetPtr& child)
{
    auto* layout = static_cast<QVBoxLayout*>(getLayout());
    QWidget* item = child ? child->getQWidget() : nullptr;
    // A child without a Qt widget skips the layout but is still registered with the container
    // below.
    if (layout && item)
        layout->addWidget(item, 0, Qt::AlignTop);
    ContainerWidgetImpl::onChildAdded(child);
    if (auto* row = dynamic_cast<ListSectionRowQWidget*>(item)) {
        // For a new child, operator[] makes an empty connection and the disconnect has nothing to
        // cut. For a child added again, it cuts the old one, so a single hover does not run
        // updateUI twice.
        m_rowHoverSubscriptions[child.get()].disconnect(false);
        m_rowHoverSubscriptions[child.get()] = row->hoverChanged.connect([this] { updateUI(); });
    }
}

void ListSectionImpl::onChildRemoved(const WidgetPtr& child)
{
    // The map is keyed by the child's address. An entry left behind could be mistaken for that of
    // a later child made at the same address.
    const auto found = m_rowHoverSubscriptions.find(child.get());
    if (found != m_rowHoverSubscriptions.end()) {
        found->second.disconnect(false);
        m_rowHoverSubscriptions.erase(found);
    }
    removeChildQWidget(child);
    ContainerWidgetImpl::onChildRemoved(child);
}

void ListSectionImpl::updateUI()
{
    ListSectionQWidget* widget = getListSectionQWidget();
    if (!widget)
        return;
    QLayout* layout = widget->childrenVerticalLayout();
    for (int i = 0; i < layout->count(); ++i) {
        // Layout items that are spacers or other widgets give null here and are passed over.
        auto* row = dynamic_cast<ListSectionRowQWidget*>(layout->itemAt(i)->widget());
        if (!row)
            continue;
        const bool selected = row->isSelected();
        const bool hovered = row->isHovered();
        // A hover changes one row: only the widgets whose state changed are
        // styled again, not the whole section.
        for (QWidget* descendant : row->findChildren<QWidget*>(QString(), Qt::FindChildrenRecursively))
            QtUtils::SetStyleStates(descendant, {{"isSelected", selected}, {"isHovered", hovered}});
    }
    widget->titleButton()->setEnabled(m_buttonEnabled);
    widget->titleButton()->setVisible(m_showButton);
    widget->titleBar()->setVisible(m_showTitleBar);
    // The section's sheet is set once; setting it again would style every
    // row again. Rows added later are styled under it at their first polish.
    if (!widget->testAttribute(Qt::WA_WState_Polished) || widget->styleSheet().isEmpty())
        polish();
}

void ListSectionImpl::setTitle(const std::string& title)
{
    // The text goes straight to the label, with no updateUI: no flag or row state depends on it.
    // The string is read as UTF-8.
    if (ListSectionQWidget* widget = getListSectionQWidget())
        widget->titleLabel()->setText(QString::fromStdString(title));
}

void ListSectionImpl::setButtonTitle(const std::string& title)
{
    if (ListSectionQWidget* widget = getListSectionQWidget())
        widget->titleButton()->setText(QString::fromStdString(title));
}

void ListSectionImpl::setShowTitleBar(bool show)
{
    // An unchanged flag returns early, which saves a walk over the rows and all their descendants.
    if (show == m_showTitleBar)
        return;
    m_showTitleBar = show;
    updateUI();
}

void ListSectionImpl::setShowButton(bool show)
{
    if (show == m_showButton)
        return;
    m_showButton = show;
    updateUI();
}

void ListSectionImpl::setButtonEnabled(bool enabled)
{
    if (enabled == m_buttonEnabled)
        return;
    m_buttonEnabled = enabled;
    updateUI();
}

void ListSectionImpl::setEnabled(bool enabled)
{
    // Disables the whole section with its rows, as Qt disables children along with their parent;
    // setButtonEnabled touches the title button alone.
    if (QWidget* widget = getQWidget())
        widget->setEnabled(enabled);
}

void ListSectionImpl::setWidgetVisible(bool visible)
{
    if (QWidget* widget = getQWidget())
        widget->setVisible(visible);
}

} // namespace kvon
