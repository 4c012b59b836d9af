/*
 * Joins a search field and a drop-down of items into one control. The constructor wires the
 * field's focus, pop-up button and committed text to the drop-down, whose own applied and
 * cancelled signals close it. All opening and closing runs through showDropdown and hideDropdown,
 * which return early when there is nothing to change; this matters because both alter the focus
 * and so call themselves again. The item methods pass on to the drop-down or its model while it
 * exists.
 */
#include <UIPlatform/API/impl/Widget/SearchComboBoxImpl.h>

#include <UIPlatform/API/Qt/SearchBoxQWidget.h>
#include <UIPlatform/API/Qt/SearchDropdownQWidget.h>
#include <UIPlatform/API/Qt/SearchItemViewModel.h>
#include <UIPlatform/API/Screen.h>
#include <UIPlatform/API/VirtualDesktop.h>

namespace kvon {

SearchComboBoxImpl::SearchComboBoxImpl(const std::wstring& styleSheetFileName,
                                       const std::wstring& configStyleSheetFileName)
    : SearchBoxImpl(L"SearchComboBox.qss")
{
    uiplatform::qt::SearchBoxQWidget* field = searchWidget();
    m_dropdown = new uiplatform::SearchDropdownQWidget(field);
    // Set again after the base constructor, now with the caller's sheet and configuration sheet,
    // and with the drop-down already in place as the field's child.
    setStyleSheetFileName(styleSheetFileName.empty() ? std::wstring(L"SearchComboBox.qss") : styleSheetFileName,
                          configStyleSheetFileName);
    field->setPopupButtonEnabled(true);

    // The field and the drop-down never outlive this object (destructor).
    field->focusChanged.connect([this](bool focused) {
        if (focused)
            showDropdown();
        else
            hideDropdown(false);
    });
    field->popupButtonClicked.connect([this] {
        if (m_dropdown && m_dropdown->isVisible())
            hideDropdown(false);
        else
            showDropdown();
    });
    // Committed text does not close the list, it only narrows it.
    textCommitted.connect([this](const std::string& text) {
        if (m_dropdown)
            m_dropdown->setFilterText(text);
    });
    m_dropdown->applied.connect([this] { hideDropdown(true); });
    m_dropdown->cancelled.connect([this] { hideDropdown(false); });
}

SearchComboBoxImpl::~SearchComboBoxImpl()
{
    // Closing comes first, while dropdownClosed still has its listeners, so an open list is
    // reported as not accepted. Only then are the signals cut, because the field itself lives on
    // until the base class is destroyed and its focus changes must not reach this object.
    hideDropdown(false);
    dropdownClosed.disconnect_all(false);
    if (m_dropdown) {
        m_dropdown->applied.disconnect_all(false);
        m_dropdown->cancelled.disconnect_all(false);
    }
    if (auto* field = searchWidget()) {
        field->focusChanged.disconnect_all(false);
        field->popupButtonClicked.disconnect_all(false);
    }
    textCommitted.disconnect_all(false);
}

void SearchComboBoxImpl::showDropdown()
{
    uiplatform::qt::SearchBoxQWidget* field = searchWidget();
    // The visibility test also ends the loop through setFocus below: a focus gain calls this
    // method again, and by then the drop-down is shown.
    if (!m_dropdown || !field || m_dropdown->isVisible())
        return;
    // Styles are brought up to date before sizeHint is read, since they can change the size.
    WidgetImpl::ForceUpdate(m_dropdown);
    m_dropdown->resize(m_dropdown->sizeHint());

    const BBox<2, int> box = getBounds();
    const uiplatform::coordinates::Screen screen = uiplatform::coordinates::VirtualDesktop::ScreenAt(box.min, true);
    const BBox<2, int> available = screen.availableBounds();
    const int height = m_dropdown->height();
    int top = box.max.y;
    // Opens below the field unless that would pass the screen's lower edge. For a field from y
    // 1000 to 1030, a height of 200 and an edge at 1080, 1230 is too far, so the top becomes 1000
    // - 200 = 800.
    if (box.max.y + height > available.max.y)
        top = box.min.y - height;
    m_dropdown->move(box.min.x, top);
    m_dropdown->setFixedWidth(field->width());
    field->setPopupButtonChecked(true);
    m_dropdown->show();
    field->setFocus();
}

void SearchComboBoxImpl::hideDropdown(bool accepted)
{
    // Hidden before clearFocus below, which may report the lost focus and call hideDropdown(false)
    // again. That inner call stops here, so dropdownClosed goes out once and an accepted close is
    // not followed by a second, cancelled one.
    if (!m_dropdown || !m_dropdown->isVisible())
        return;
    m_dropdown->hide();
    if (auto* field = searchWidget()) {
        field->resetText();
        field->clearFocus();
        field->setPopupButtonChecked(false);
    }
    dropdownClosed.emit(true, accepted);
}

void SearchComboBoxImpl::setItems(const kvon::Dom& items)
{
    if (m_dropdown)
        m_dropdown->setItems(items);
}

void SearchComboBoxImpl::addItem(const kvon::Dom& item)
{
    if (m_dropdown)
        m_dropdown->addItem(item);
}

void SearchComboBoxImpl::removeItem(const std::string& id)
{
    if (m_dropdown)
        m_dropdown->removeItem(id);
}

kvon::Dom SearchComboBoxImpl::getItems() const
{
    // An empty array, not a null value, so callers can iterate over it without a test.
    return m_dropdown ? m_dropdown->getItems() : kvon::Dom::Array();
}

void SearchComboBoxImpl::setItemChecked(const std::string& id, bool checked)
{
    // Goes straight to the item model, unlike adding and removing, which go through the drop-down.
    if (m_dropdown)
        m_dropdown->model()->setItemChecked(id, checked);
}

void SearchComboBoxImpl::setItemDisplayName(const std::string& id, const std::string& displayName)
{
    if (m_dropdown)
        m_dropdown->model()->setItemText(id, displayName);
}

void SearchComboBoxImpl::setItemEnabled(const std::string& id, bool enabled)
{
    if (m_dropdown)
        m_dropdown->model()->setItemEnabled(id, enabled);
}

} // namespace kvon

namespace kvon {

uiplatform::SearchDropdownQWidget* SearchComboBoxImpl::dropdown() const
{
    return m_dropdown.data();
}

} // namespace kvon
