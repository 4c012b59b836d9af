#pragma once

// Hosts the widget of a drop-down text item: the bullet button, whose
// picture comes from the style sheet, and the elided text "m_Text".

#include <UIPlatform/API/QtHostWidgetImpl.h>

#include <string>

namespace kvon {

class DropdownItemLabelImpl : public QtHostWidgetImpl {
public:
    explicit DropdownItemLabelImpl(const std::wstring& styleSheet);
    ~DropdownItemLabelImpl() override;
};

} // namespace kvon
