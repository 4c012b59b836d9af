#pragma once

// An editable extended combo box for values of a unit type: the field is an
// ExtendedLineEdit, so it can carry action buttons.

#include <Oriv_UiComponents/ExtendedComboBox.h>

#include <Oriv_Platform/Units/UnitTypes.h>

namespace kvon {

class UnitComboBox : public ExtendedComboBox {
    Q_OBJECT

public:
    // `editable` false leaves only the listed entries to choose.
    UnitComboBox(QWidget* parent, UnitType unitType, bool editable);
    ~UnitComboBox() override;

    UnitType unitType() const { return m_unitType; }

private:
    UnitType m_unitType;
};

} // namespace kvon
