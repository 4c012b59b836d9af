#include "UnitComboBox.h"

namespace kvon {

UnitComboBox::UnitComboBox(QWidget* parent, UnitType unitType, bool editable)
    : ExtendedComboBox(parent)
    , m_unitType(unitType)
{
    if (!editable)
        setEditable(false);
}

UnitComboBox::~UnitComboBox() = default;

} // namespace kvon
