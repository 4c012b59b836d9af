#pragma once

// An editable extended combo box for values of a unit type: the field is an
// ExtendedLineEdit, so it can carry action buttons. For a unit type with
// units (length, speed, area, ...) the field carries a unit button whose
// menu offers the type's units and "No Unit"; the unit stays apart from the
// text, which is never rewritten for it.

#include <Oriv_UiComponents/ExtendedComboBox.h>

#include <Oriv_Platform/Units/UnitTypes.h>

class QAction;
class QActionGroup;

namespace kvon {

class UnitComboBox : public ExtendedComboBox {
    Q_OBJECT

public:
    // `editable` false leaves only the listed entries to choose.
    UnitComboBox(QWidget* parent, UnitType unitType, bool editable);
    ~UnitComboBox() override;

    UnitType unitType() const { return m_unitType; }

    // The unit chosen for the text; UOM_None when none. Setting it emits
    // nothing; a unit that is not one of the type's counts as none.
    Unit unit() const { return m_unit; }
    void setUnit(Unit unit);
    // The unit button; null for a unit type without units.
    QAction* unitAction() const { return m_unitAction; }

Q_SIGNALS:
    // The user chose a unit (a Unit number) from the unit button's menu.
    void unitChanged(int unit);

private:
    void showUnit();

    UnitType m_unitType;
    Unit m_unit = UOM_None;
    QAction* m_unitAction = nullptr;
    QActionGroup* m_unitChoices = nullptr;
};

} // namespace kvon
