/*
 * Keeps a two-sided navigation bar in step with item records and reports the key the user moves
 * to. setNavigationItems sorts the records by side and refills both drop-downs, and
 * setNavigationSelection picks one row on each side. Both raise m_updating while they work, and
 * the handlers connected in the constructor check it before they emit navigationItemSelected.
 * Changes made by the program thus update rows and labels through the same path as a user's pick,
 * but without a report.
 */
#include <UIPlatform/API/impl/Widget/NavigateBarWidgetImp.h>

#include <UIPlatform/API/Qt/QElidePushButton.h>
#include <UIPlatform/API/impl/Dropdown/Dropdown.h>
#include <UIPlatform/API/impl/Dropdown/DropdownImpl.h>
#include <UIPlatform/API/impl/Dropdown/DropdownRow.h>

#include <Oriv_Platform/Log.h>

#include <QPushButton>

namespace kvon {

using uiplatform::dropdown::Dropdown;
using uiplatform::dropdown::DropdownRow;

NavigateBarWidgetImp::NavigateBarWidgetImp(QWidget* parent, const std::wstring& styleSheetFileName)
    : WidgetImpl(std::wstring(), std::wstring())
    , NavigateBarQWidget(parent)
{
    // The object is itself the Qt row, so it serves as parent of its own drop-downs.
    m_left = std::make_unique<Dropdown>(static_cast<QWidget*>(this), Dropdown::Style::PanelStyle, std::wstring(),
                                        std::string());
    m_right = std::make_unique<Dropdown>(static_cast<QWidget*>(this), Dropdown::Style::PanelStyle, std::wstring(),
                                         std::string());
    setStyleSheetFileName(styleSheetFileName.empty() ? std::wstring(L"NavigateBarStack.qss") : styleSheetFileName,
                          std::wstring());
    m_left->setAnchor(Dropdown::AnchorPosition::None, 0);
    m_right->setAnchor(Dropdown::AnchorPosition::None, 0);
    setLeftDropdownWidget(m_left->getImpl()->popup());
    setRightDropdownWidget(m_right->getImpl()->popup());
    // Runs for each change of the left selection. The label follows the row in both cases; only
    // the report depends on m_updating.
    m_subscriptions += m_left->selectedRowChanged.connect([this](const DropdownRow& row) {
        hideLeftDropdown();
        const std::string key = row.getKey();
        selectLeftItem(key);
        if (!m_updating)
            navigationItemSelected.emit(true, key);
    });
    m_subscriptions += m_right->selectedRowChanged.connect([this](const DropdownRow& row) {
        hideRightDropdown();
        const std::string key = row.getKey();
        selectRightItem(key);
        if (!m_updating)
            navigationItemSelected.emit(true, key);
    });
    // A label press navigates to the first row of its side, whichever row is selected. With no
    // rows, or during an update, it does nothing.
    m_subscriptions += labelPressed.connect([this](bool isLeft) {
        const auto rows = (isLeft ? m_left : m_right)->getChildren();
        if (rows.empty() || m_updating)
            return;
        if (auto* row = dynamic_cast<DropdownRow*>(rows.front().get()))
            navigationItemSelected.emit(true, row->getKey());
    });
}

NavigateBarWidgetImp::~NavigateBarWidgetImp()
{
    signals::disconnect_all(m_subscriptions, false);
    // The drop-downs go while this object's Qt base is still whole, since that base is their
    // parent and is destroyed only after this body.
    m_right.reset();
    m_left.reset();
}

QWidget* NavigateBarWidgetImp::getQWidget() const
{
    // The method is const but callers need a widget they can change, hence the cast. The result is
    // this very object, not a separate widget.
    return const_cast<NavigateBarWidgetImp*>(this);
}

// Replaces the rows of one side. The label is emptied first, so it cannot go on showing a row that
// no longer exists.
void NavigateBarWidgetImp::fill(Dropdown& dropdown, const Dom& items, bool left)
{
    if (left)
        setSelectedLeftItemLabelText(std::string());
    else
        setSelectedRightItemLabelText(std::string());
    dropdown.update(
        [&] {
            // The selection is dropped before the rows it refers to are removed.
            dropdown.clearSelection();
            dropdown.clear();
            for (const Dom& item : items.array()) {
                // A record with a missing or empty key gets no row, since rows are selected and
                // reported by key.
                const std::string key = item["key"].asString("");
                if (!key.empty())
                    dropdown.addItem(item["text"].asString(""), key, std::wstring());
            }
        },
        true);
}

void NavigateBarWidgetImp::setNavigationItems(const Dom& items)
{
    LogTiming timing(L"task 'Set Navigation Items' ran ", Log::Debug, "API\\impl\\Widget\\NavigateBarWidgetImp", 180,
                     "kvon::NavigateBarWidgetImp::setNavigationItems");
    Dom left = Dom::Array();
    Dom right = Dom::Array();
    // Anything but an array leaves both lists empty, so the call then clears the bar.
    if (items.isArray())
        for (const Dom& item : items.array()) {
            // A record without "index" counts as 0 and goes left. Records with index 0, 1 and 2 go
            // left, go right and are dropped, in that order; the order within a side is kept.
            const int64_t index = item.isObject() && item.has("index") ? item["index"].asInt(0) : 0;
            if (index == 0)
                left.append(item);
            else if (index == 1)
                right.append(item);
        }
    // Raised around the refill and the visibility update, so that selection changes caused by
    // clearing and adding rows are not reported as navigation.
    m_updating = true;
    fill(*m_left, left, true);
    fill(*m_right, right, false);
    updateUI();
    m_updating = false;
}

void NavigateBarWidgetImp::setNavigationSelection(const Dom& selection)
{
    // Any other shape leaves the present selection alone; there is no way to set one side only
    // through this call.
    if (!selection.isArray() || selection.size() != 2)
        return;
    m_updating = true;
    selectLeftItem(selection[0].asString(""));
    selectRightItem(selection[1].asString(""));
    m_updating = false;
}

void NavigateBarWidgetImp::selectLeftItem(const std::string& key)
{
    // When the drop-down refuses the key, the label keeps its text. On success the text is read
    // back from the selected row, so label and list agree.
    if (!m_left->setSelectedRow(key))
        return;
    if (auto row = m_left->getSelectedRow())
        setSelectedLeftItemLabelText(row->getText());
}

void NavigateBarWidgetImp::selectRightItem(const std::string& key)
{
    if (!m_right->setSelectedRow(key))
        return;
    if (auto row = m_right->getSelectedRow())
        setSelectedRightItemLabelText(row->getText());
}

void NavigateBarWidgetImp::updateUI()
{
    const size_t left = m_left->getChildren().size();
    const size_t right = m_right->getChildren().size();
    rightDropdownButton()->setVisible(right > 1);
    rightLabel()->setVisible(right > 0);
    arrow()->setVisible(right > 0);
    leftDropdownButton()->setVisible(left > 1);
    // The left label stays visible even without rows, unlike the right one, which needs at least
    // one.
    leftLabel()->setVisible(true);
    leftLabel()->setCursor(Qt::PointingHandCursor);
    rightLabel()->setCursor(Qt::PointingHandCursor);
}

} // namespace kvon
