#include <UIPlatform/API/impl/Dropdown/DropdownSection.h>

#include <UIPlatform/API/Panel.h>
#include <UIPlatform/API/Section.h>
#include <UIPlatform/API/impl/Dropdown/DropdownRow.h>
#include <UIPlatform/API/impl/Dropdown/DropdownSectionImpl.h>

namespace kvon::uiplatform::dropdown {

DropdownSection::DropdownSection(const std::string& name, const std::wstring& styleSheet,
                                 const std::wstring& configStyleSheet)
    : ContainerWidget(std::make_unique<kvon::DropdownSectionImpl>(styleSheet, configStyleSheet))
{
    setName(name);
}

DropdownSection::~DropdownSection() = default;

kvon::DropdownSectionImpl* DropdownSection::getImpl() const
{
    return static_cast<kvon::DropdownSectionImpl*>(Widget::getImpl());
}

std::string DropdownSection::getType() const
{
    return "DropdownSection";
}

void DropdownSection::addRow(const std::shared_ptr<DropdownRow>& row)
{
    if (!row)
        return;
    addChild(row);
    row->buildURI();
}

void DropdownSection::addRows(const std::vector<std::shared_ptr<DropdownRow>>& rows)
{
    addChildren(std::vector<WidgetPtr>(rows.begin(), rows.end()));
    for (const auto& row : rows)
        if (row)
            row->buildURI();
}

std::shared_ptr<DropdownRow> DropdownSection::addAsRow(const std::shared_ptr<widget::Widget>& widget)
{
    if (!widget || dynamic_cast<DropdownRow*>(widget.get()) || dynamic_cast<DropdownSection*>(widget.get()) ||
        dynamic_cast<panel::Section*>(widget.get()) || dynamic_cast<panel::Panel*>(widget.get()))
        return nullptr;
    addRow(std::make_shared<DropdownRow>(widget));
    return getLastRow();
}

void DropdownSection::addAsRows(const std::vector<std::shared_ptr<widget::Widget>>& widgets)
{
    std::vector<std::shared_ptr<DropdownRow>> rows;
    for (const auto& widget : widgets)
        rows.push_back(std::make_shared<DropdownRow>(widget));
    addRows(rows);
}

void DropdownSection::removeRow(const std::shared_ptr<DropdownRow>& row)
{
    removeChild(row);
}

void DropdownSection::removeRows(const std::vector<std::shared_ptr<DropdownRow>>& rows)
{
    removeChildren(std::vector<WidgetPtr>(rows.begin(), rows.end()));
}

std::shared_ptr<DropdownRow> DropdownSection::getLastRow() const
{
    const auto children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (auto row = std::dynamic_pointer_cast<DropdownRow>(*it))
            return row;
    return nullptr;
}

bool DropdownSection::isRowIndexPair() const
{
    return getImpl()->rowIndexPair();
}

void DropdownSection::setRowIndexPair(bool pair)
{
    getImpl()->setRowIndexPair(pair);
}

void DropdownSection::setAddedToCap(AddedToCap cap)
{
    getImpl()->setAddedToCap(cap);
}

void DropdownSection::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    _setToolTipValue(name, value);
}

} // namespace kvon::uiplatform::dropdown
