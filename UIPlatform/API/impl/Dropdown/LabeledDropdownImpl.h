/*
 * Entries live in the owned list and the visible text lives in the hosted line, so each setter
 * here reaches one of the two. Selecting a row does not write the line's label; the caller does
 * that with setSelectedItemLabelText.
 */
#pragma once

// Implementation of LabeledDropdown: hosts the line widget and owns the
// drop-down it opens; a picked row closes the list and is reported.

#include <UIPlatform/API/QtHostWidgetImpl.h>
#include <UIPlatform/API/impl/Dropdown/Dropdown.h>

#include <memory>
#include <string>
#include <vector>

namespace kvon {

class LabeledDropdownQWidget;

class LabeledDropdownImpl : public QtHostWidgetImpl {
public:
    LabeledDropdownImpl(uiplatform::dropdown::Dropdown::Style style, const std::wstring& configStyleSheet);
    ~LabeledDropdownImpl() override;

    void addItem(const std::string& text, const std::string& key);
    void addItem(const std::shared_ptr<uiplatform::widget::Widget>& widget, const std::string& text,
                 const std::string& key);
    uiplatform::dropdown::Dropdown* getDropdown() const { return m_dropdown.get(); }
    std::vector<std::string> getItemTexts() const;
    bool setSelectedRow(const std::string& key);
    std::shared_ptr<uiplatform::dropdown::DropdownRow> getSelectedRow() const;
    void setDropdownStyleSheetFileName(const std::wstring& name);
    void setTitle(const std::string& title);
    void setSelectedItemLabelText(const std::string& text);
    void setEditable(bool editable);
    // The cast relies on the constructor hosting a LabeledDropdownQWidget. Callers in the
    // implementation test the result for null before using it.
    LabeledDropdownQWidget* lineWidget() const;

    signals::signal<void(const uiplatform::dropdown::DropdownRow&)> entryPicked;

private:
    // Owned here, while the line widget holds the same object as a raw pointer; the destructor
    // clears that pointer before releasing this one.
    std::unique_ptr<uiplatform::dropdown::Dropdown> m_dropdown;
    signals::connection m_selectionConnection;
};

} // namespace kvon
