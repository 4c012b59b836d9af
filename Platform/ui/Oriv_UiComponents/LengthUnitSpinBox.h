#pragma once

// Spin boxes of values in a unit: the value is kept in the unit type's base
// unit (metres for lengths) and shown in the display unit with its
// abbreviation. KvonSpinBox takes any unit; LengthUnitSpinBox and
// WidthUnitSpinBox start in metres, SpeedUnitSpinBox in metres a second.

#include <Oriv_Platform/Units/UnitTypes.h>

#include <QDoubleSpinBox>

namespace kvon {

class KvonSpinBox : public QDoubleSpinBox {
    Q_OBJECT

public:
    explicit KvonSpinBox(QWidget* parent = nullptr);
    ~KvonSpinBox() override;

    // Shows the value in `unit`; `fallback` is taken when `unit` is no
    // convertible unit. The value stays the same quantity.
    void setUnit(Unit unit, Unit fallback);
    Unit unit() const { return m_unit; }
    // In the base unit.
    double value() const;
    void setValue(double baseValue);

private:
    void showUnit();

    Unit m_unit;
};

class LengthUnitSpinBox : public KvonSpinBox {
    Q_OBJECT

public:
    explicit LengthUnitSpinBox(QWidget* parent = nullptr);
    ~LengthUnitSpinBox() override;
};

class WidthUnitSpinBox : public KvonSpinBox {
    Q_OBJECT

public:
    explicit WidthUnitSpinBox(QWidget* parent = nullptr);
    ~WidthUnitSpinBox() override;
};

class SpeedUnitSpinBox : public KvonSpinBox {
    Q_OBJECT

public:
    explicit SpeedUnitSpinBox(QWidget* parent = nullptr);
    ~SpeedUnitSpinBox() override;
};

} // namespace kvon
