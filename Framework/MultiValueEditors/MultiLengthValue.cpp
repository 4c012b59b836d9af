/*
 * Converts between the metres in the records and the unit in the field, in both directions, and
 * leaves collecting the records to the base class.
 */
#include "MultiLengthValue.h"

#include <Oriv_Platform/Units/UnitConverter.h>
#include <Oriv_UiComponents/ExtendedLineEdit.h>

namespace kvon {

MultiLengthValue::MultiLengthValue(Unit unit, ExtendedLineEdit* edit, QObject* parent)
    : MultiDoubleValue(edit, parent)
    , m_unit(unit)
{
}

MultiLengthValue::~MultiLengthValue() = default;

void MultiLengthValue::showFirst(double value)
{
    SetValue(m_edit, UnitConverter::MetersToUnit(m_unit, value));
}

void MultiLengthValue::set(double* value)
{
    MultiDoubleValue::set(value); // compares the stored metres
}

void MultiLengthValue::onEdited()
{
    // Without this, tabbing through would replace the stored metres with a value rounded for
    // display.
    if (!takeUserEdit())
        return;
    double number = 0;
    if (readNumber(number))
        writeAll(UnitConverter::UnitToMeters(m_unit, number));
}

} // namespace kvon
