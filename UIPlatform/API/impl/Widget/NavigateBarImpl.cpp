/*
 * Puts a bar of two labels, two drop-down buttons and an arrow on top of two Dropdown objects, one
 * for each side. The constructor hands the pop-ups to the Qt row and turns row picks and label
 * presses into this object's signals. Adding an item changes a drop-down first and then calls
 * updateUI, which shows or hides the row's parts from the two child counts. The Qt row is held by
 * a guarded pointer, so methods that touch it test it first, while the drop-downs exist from
 * construction until the destructor resets them.
 */
#include <UIPlatform/API/impl/Widget/NavigateBarImpl.h>

#include <UIPlatform/API/Qt/NavigateBarQWidget.h>
#include <UIPlatform/API/Qt/QElidePushButton.h>
#include <UIPlatform/API/impl/Dropdown/Dropdown.h>
#include <UIPlatform/API/impl/Dropdown/DropdownImpl.h>
#include <UIPlatform/API/impl/Dropdown/DropdownRow.h>

#include <QHBoxLayout>
#include <QPushButton>

namespace kvon {

using uiplatform::dropdown::Dropdown;
using uiplatform::dropdown::DropdownRow;

namespace {
// Collects captions in child order. A child that is not a DropdownRow is skipped, so the result
// can be shorter than the child count that updateUI works with.
std::vector<std::string> navigateBarImplTexts(const Dropdown& dropdown)
{
    std::vector<std::string> texts;
    for (const auto& child : dropdown.getChildren())
        if (auto* row = dynamic_cast<DropdownRow*>(child.get()))
            texts.push_back(row->getText());
    return texts;
}
} // namespace

NavigateBarImpl::NavigateBarImpl(const std::wstring& styleSheetFileName)
    : m_widget(new NavigateBarQWidget(static_cast<uiplatform::widget::UIObject*>(nullptr)))
{
    // Both drop-downs take the bar widget as their parent, so it has to exist first; the
    // initializer list sees to that.
    m_left = std::make_unique<Dropdown>(m_widget.data(), Dropdown::Style::PanelStyle, std::wstring(), std::string());
    m_right = std::make_unique<Dropdown>(m_widget.data(), Dropdown::Style::PanelStyle, std::wstring(), std::string());
    setStyleSheetFileName(styleSheetFileName.empty() ? std::wstring(L"NavigateBar.qss") : styleSheetFileName,
                          std::wstring());
    m_widget->setLeftDropdownWidget(m_left->getImpl()->popup());
    m_widget->setRightDropdownWidget(m_right->getImpl()->popup());
    // The pop-up is closed before the signal goes out, so listeners run with the list already
    // hidden. The lambda captures this, which is why the connection is kept in m_subscriptions for
    // the destructor to cut.
    m_subscriptions += m_left->selectedRowChanged.connect([this](const DropdownRow& row) {
        if (m_widget)
            m_widget->hideLeftDropdown();
        leftItemSelected.emit(true, row);
    });
    m_subscriptions += m_right->selectedRowChanged.connect([this](const DropdownRow& row) {
        if (m_widget)
            m_widget->hideRightDropdown();
        rightItemSelected.emit(true, row);
    });
    // A press on a label reports the first row of that side, not the selected one: with rows "a"
    // and "b" and "b" selected, it still emits "a". A side without rows emits nothing.
    m_subscriptions += m_widget->labelPressed.connect([this](bool isLeft) {
        const Dropdown& dropdown = isLeft ? *m_left : *m_right;
        const auto rows = dropdown.getChildren();
        if (rows.empty())
            return;
        if (auto* row = dynamic_cast<DropdownRow*>(rows.front().get()))
            itemLabelPressed.emit(true, row->getKey(), isLeft);
    });
}

NavigateBarImpl::~NavigateBarImpl()
{
    signals::disconnect_all(m_subscriptions, false);
    // The drop-downs were built with the bar widget as parent, so they go before it is deleted.
    // Left to the automatic member destruction, they would go only after this body had deleted the
    // widget.
    m_right.reset();
    m_left.reset();
    // Only when no Qt parent has destroyed it already.
    delete m_widget.data();
}

NavigateBarQWidget* NavigateBarImpl::barWidget() const
{
    return m_widget.data();
}

QWidget* NavigateBarImpl::getQWidget() const
{
    return m_widget.data();
}

QLayout* NavigateBarImpl::getLayout() const
{
    return m_widget ? m_widget->childrenLayout() : nullptr;
}

void NavigateBarImpl::onChildAdded(const WidgetPtr& child)
{
    // Only a child that has a Qt widget enters the layout; the base class is told of the child in
    // either case.
    if (m_widget && child && child->getQWidget())
        m_widget->childrenLayout()->addWidget(child->getQWidget());
    ContainerWidgetImpl::onChildAdded(child);
}

void NavigateBarImpl::onParentLayoutChanged()
{
    ContainerWidgetImpl::onParentLayoutChanged();
    updateUI();
}

void NavigateBarImpl::updateUI()
{
    if (!m_widget)
        return;
    // No row on the right hides its label, the arrow and its button; one row shows label and
    // arrow; two or more also show the button. The left label's visibility is not touched here,
    // only its button needs a second row.
    const size_t left = m_left->getChildren().size();
    const size_t right = m_right->getChildren().size();
    m_widget->rightDropdownButton()->setVisible(right > 1);
    m_widget->rightLabel()->setVisible(right > 0);
    m_widget->arrow()->setVisible(right > 0);
    m_widget->leftDropdownButton()->setVisible(left > 1);
    m_widget->leftLabel()->setCursor(Qt::PointingHandCursor);
    m_widget->rightLabel()->setCursor(Qt::PointingHandCursor);
}

void NavigateBarImpl::addLeftItem(const std::string& key, const std::string& text)
{
    // Dropdown::addItem takes the text before the key, the reverse of this method's own order.
    // Both are strings, so the compiler would not notice a swap.
    m_left->addItem(text, key, std::wstring());
    updateUI();
}

void NavigateBarImpl::addRightItem(const std::string& key, const std::string& text)
{
    m_right->addItem(text, key, std::wstring());
    updateUI();
}

void NavigateBarImpl::addLeftWidgetItem(const std::shared_ptr<uiplatform::widget::Widget>& widget,
                                        const std::string& key, const std::string& text)
{
    // Here too the text precedes the key, after the widget that the row is to hold.
    m_left->addItem(widget, text, key);
    updateUI();
}

void NavigateBarImpl::addRightWidgetItem(const std::shared_ptr<uiplatform::widget::Widget>& widget,
                                         const std::string& key, const std::string& text)
{
    m_right->addItem(widget, text, key);
    updateUI();
}

std::vector<std::string> NavigateBarImpl::getLeftItems() const
{
    return navigateBarImplTexts(*m_left);
}

std::vector<std::string> NavigateBarImpl::getRightItems() const
{
    return navigateBarImplTexts(*m_right);
}

// Passes on the drop-down's answer. The label is not written by this method; setLeftLabelText does
// that separately.
bool NavigateBarImpl::setSelectedLeftItem(const std::string& key)
{
    return m_left->setSelectedRow(key);
}

bool NavigateBarImpl::setSelectedRightItem(const std::string& key)
{
    return m_right->setSelectedRow(key);
}

std::shared_ptr<DropdownRow> NavigateBarImpl::getSelectedLeftItem() const
{
    return m_left->getSelectedRow();
}

std::shared_ptr<DropdownRow> NavigateBarImpl::getSelectedRightItem() const
{
    return m_right->getSelectedRow();
}

void NavigateBarImpl::setLeftLabelText(const std::string& text)
{
    if (m_widget)
        m_widget->setSelectedLeftItemLabelText(text);
}

void NavigateBarImpl::setRightLabelText(const std::string& text)
{
    if (m_widget)
        m_widget->setSelectedRightItemLabelText(text);
}

} // namespace kvon
