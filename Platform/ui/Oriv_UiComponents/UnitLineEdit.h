#pragma once

// A line edit of one number in a unit: the number is shown with the edit's
// precision and the unit's abbreviation, and read back from what the user
// typed (the abbreviation may stay or go). Values are taken and given in
// the edit's unit; nothing is converted.

#include <Oriv_Platform/Units/UnitTypes.h>

#include "ExtendedLineEdit.h"

namespace kvon {

class UnitLineEdit : public ExtendedLineEdit {
    Q_OBJECT

public:
    explicit UnitLineEdit(QWidget* parent = nullptr);
    UnitLineEdit(QWidget* parent, UnitType type);
    ~UnitLineEdit() override;

    // The kind of value (length, area, ...); UT_None for none.
    void setUnitType(UnitType type) { m_unitType = type; }
    UnitType unitType() const { return m_unitType; }
    void setUnit(Unit unit);
    Unit unit() const { return m_unit; }
    // Decimals shown; below 0 counts as 0.
    void setPrecision(int decimals);
    int precision() const { return m_precision; }

    void setValue(double value);
    // What the text says; NaN when it holds no number.
    double getValue() const;

private:
    UnitType m_unitType = UT_None;
    Unit m_unit = Unit(48);
    int m_precision = 3;
};

} // namespace kvon
