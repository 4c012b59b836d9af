/*
 * Joins the line widget, which shows title and selection, to the popup list that holds the
 * entries. Entry and selection calls go to the list, while title, label and editable calls go to
 * the line. When the list's selected row changes, the handler closes the popup and then emits
 * entryPicked for the owning control. The list is built on the hosted line widget and has to be
 * detached from it before it is destroyed.
 */
#include <UIPlatform/API/impl/Dropdown/LabeledDropdownImpl.h>

#include <UIPlatform/API/impl/Dropdown/DropdownRow.h>
#include <UIPlatform/API/impl/Dropdown/LabeledDropdownQWidget.h>

namespace kvon {

using uiplatform::dropdown::Dropdown;
using uiplatform::dropdown::DropdownRow;

LabeledDropdownImpl::LabeledDropdownImpl(Dropdown::Style style, const std::wstring& configStyleSheet)
    : QtHostWidgetImpl(std::make_unique<LabeledDropdownQWidget>())
{
    // The base class already hosts the line widget at this point, so it can serve as the list's
    // parent. The line learns of the list only afterwards, because setDropdownWidget connects to
    // the list's popup.
    m_dropdown = std::make_unique<Dropdown>(getHostedQWidget(), style, std::wstring(), std::string());
    setStyleSheetFileName(L"LabeledDropdown.qss", configStyleSheet);
    if (LabeledDropdownQWidget* line = lineWidget())
        line->setDropdownWidget(m_dropdown.get());
    m_selectionConnection = m_dropdown->selectedRowChanged.connect([this](const DropdownRow& row) {
        // Closing comes before reporting, so handlers of entryPicked run after the popup was told
        // to hide. With the list already closed, hideDropdown does nothing and only the report
        // remains.
        if (LabeledDropdownQWidget* line = lineWidget())
            line->hideDropdown();
        entryPicked.emit(true, row);
    });
    m_dropdown->setTopBottomCapDisableHover(true);
}

LabeledDropdownImpl::~LabeledDropdownImpl()
{
    // The order matters: first no more row changes reach this object, then the line drops its raw
    // pointer and its popup connection, and only then is the list destroyed.
    m_selectionConnection.disconnect(false);
    if (LabeledDropdownQWidget* line = lineWidget())
        line->setDropdownWidget(nullptr);
    m_dropdown.reset();
}

LabeledDropdownQWidget* LabeledDropdownImpl::lineWidget() const
{
    return static_cast<LabeledDropdownQWidget*>(getHostedQWidget());
}

void LabeledDropdownImpl::addItem(const std::string& text, const std::string& key)
{
    m_dropdown->addItem(text, key, std::wstring());
}

void LabeledDropdownImpl::addItem(const std::shared_ptr<uiplatform::widget::Widget>& widget, const std::string& text,
                                  const std::string& key)
{
    m_dropdown->addItem(widget, text, key);
}

std::vector<std::string> LabeledDropdownImpl::getItemTexts() const
{
    std::vector<std::string> texts;
    // Children that are not DropdownRow objects are skipped, so the result can be shorter than the
    // child list, and its indexes need not match child positions.
    for (const auto& child : m_dropdown->getChildren())
        if (auto* row = dynamic_cast<DropdownRow*>(child.get()))
            texts.push_back(row->getText());
    return texts;
}

bool LabeledDropdownImpl::setSelectedRow(const std::string& key)
{
    return m_dropdown->setSelectedRow(key);
}

std::shared_ptr<DropdownRow> LabeledDropdownImpl::getSelectedRow() const
{
    return m_dropdown->getSelectedRow();
}

void LabeledDropdownImpl::setDropdownStyleSheetFileName(const std::wstring& name)
{
    m_dropdown->setStyleSheetFileName(name, std::wstring());
}

void LabeledDropdownImpl::setTitle(const std::string& title)
{
    if (LabeledDropdownQWidget* line = lineWidget())
        line->setTitle(title);
}

void LabeledDropdownImpl::setSelectedItemLabelText(const std::string& text)
{
    if (LabeledDropdownQWidget* line = lineWidget())
        line->setSelectedItemLabelText(text);
}

void LabeledDropdownImpl::setEditable(bool editable)
{
    if (LabeledDropdownQWidget* line = lineWidget())
        line->setEditable(editable);
}

} // namespace kvon
