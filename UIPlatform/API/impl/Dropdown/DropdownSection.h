#pragma once

// A block of drop-down rows placed as one item of a row (usually a cap). It
// gives its rows the states the drop-down gives its own: alternating
// shading, first and last row at a cap, selected and hovered.

#include <UIPlatform/API/ContainerWidget.h>

#include <memory>
#include <vector>

namespace kvon {
class DropdownSectionImpl;
}

namespace kvon::uiplatform::dropdown {

class DropdownRow;

class DropdownSection : public widget::ContainerWidget {
public:
    enum AddedToCap : int { NoCap = 0, TopCap = 1, BottomCap = 2 };

    explicit DropdownSection(const std::string& name = std::string(), const std::wstring& styleSheet = std::wstring(),
                             const std::wstring& configStyleSheet = std::wstring());
    ~DropdownSection() override;

    std::string getType() const override;

    void addRow(const std::shared_ptr<DropdownRow>& row);
    void addRows(const std::vector<std::shared_ptr<DropdownRow>>& rows);
    std::shared_ptr<DropdownRow> addAsRow(const std::shared_ptr<widget::Widget>& widget);
    void addAsRows(const std::vector<std::shared_ptr<widget::Widget>>& widgets);
    void removeRow(const std::shared_ptr<DropdownRow>& row);
    void removeRows(const std::vector<std::shared_ptr<DropdownRow>>& rows);
    std::shared_ptr<DropdownRow> getLastRow() const;
    bool isRowIndexPair() const;
    void setRowIndexPair(bool pair);
    void setAddedToCap(AddedToCap cap);

    kvon::DropdownSectionImpl* getImpl() const;

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;
};

} // namespace kvon::uiplatform::dropdown
