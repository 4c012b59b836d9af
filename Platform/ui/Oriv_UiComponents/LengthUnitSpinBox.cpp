#include "LengthUnitSpinBox.h"

#include <Oriv_Platform/Units/UnitConverter.h>

namespace kvon {

namespace {

// Units 48 and above are no units (none, not set): nothing to convert.
bool lengthUnitSpinBoxConvertible(Unit unit)
{
    return unit >= 0 && unit < 48 && UnitConverter::GetType(unit) != UT_None;
}

} // namespace

KvonSpinBox::KvonSpinBox(QWidget* parent) : QDoubleSpinBox(parent), m_unit(UOM_Meter)
{
    showUnit();
}

void KvonSpinBox::showUnit()
{
    const char* abbreviation = UnitConverter::UnitToEnglishAbbr(m_unit);
    setSuffix(abbreviation ? QStringLiteral(" ") + QString::fromUtf8(abbreviation) : QString());
}

KvonSpinBox::~KvonSpinBox() = default;

void KvonSpinBox::setUnit(Unit unit, Unit fallback)
{
    const Unit shown = lengthUnitSpinBoxConvertible(unit) ? unit : fallback;
    if (!lengthUnitSpinBoxConvertible(shown) || shown == m_unit)
        return;
    const double base = value();
    m_unit = shown;
    showUnit();
    setValue(base);
}

double KvonSpinBox::value() const
{
    return UnitConverter::UnitToMeters(m_unit, QDoubleSpinBox::value());
}

void KvonSpinBox::setValue(double baseValue)
{
    QDoubleSpinBox::setValue(UnitConverter::MetersToUnit(m_unit, baseValue));
}

LengthUnitSpinBox::LengthUnitSpinBox(QWidget* parent) : KvonSpinBox(parent) {}

LengthUnitSpinBox::~LengthUnitSpinBox() = default;

WidthUnitSpinBox::WidthUnitSpinBox(QWidget* parent) : KvonSpinBox(parent) {}

WidthUnitSpinBox::~WidthUnitSpinBox() = default;

SpeedUnitSpinBox::SpeedUnitSpinBox(QWidget* parent) : KvonSpinBox(parent)
{
    setUnit(UOM_MeterPerSecond, UOM_MeterPerSecond);
}

SpeedUnitSpinBox::~SpeedUnitSpinBox() = default;

} // namespace kvon
