/*
 * Binds one line edit to float pointers in several records. set() adds a record and shows either
 * the common value or the multiple-values mark; a finished edit is parsed as a double, narrowed to
 * float and written to each record held.
 */
#include "MultiFloatValue.h"

#include "DoubleValidatorWithEmpty.h"

#include <Oriv_UiComponents/ExtendedLineEdit.h>

#include <QLocale>

#include <cmath>

namespace kvon {

MultiFloatValue::MultiFloatValue(ExtendedLineEdit* edit, QObject* parent, bool allowEmpty)
    : MultiValueLineEdit(edit, parent)
    , m_allowEmpty(allowEmpty)
{
    setRange(-3.4028235e38f, 3.4028235e38f, 1000);
    connect(m_edit, &QLineEdit::editingFinished, this, &MultiFloatValue::onEdited);
}

MultiFloatValue::~MultiFloatValue() = default;

void MultiFloatValue::setRange(float bottom, float top, int decimals)
{
    QDoubleValidator* validator = m_allowEmpty ? new DoubleValidatorWithEmpty(bottom, top, decimals, this)
                                               : new QDoubleValidator(bottom, top, decimals, this);
    validator->setLocale(NumberLocale());
    m_edit->setValidator(validator);
}

void MultiFloatValue::reset()
{
    m_values.clear();
    SetEmpty(m_edit);
}

void MultiFloatValue::set(float* value)
{
    if (m_values.empty()) {
        SetValue(m_edit, *value);
    } else {
        // Comparing with the first record is enough: once one differs the mark stays, as later
        // calls never show a value again.
        const float first = *m_values.front();
        // NaN is unequal even to itself, so emptiness is compared first: NaN and NaN agree, NaN
        // and 2.5 differ.
        const bool differ = std::isnan(*value) != std::isnan(first) || (!std::isnan(first) && *value != first);
        if (differ)
            SetMultiValue(m_edit);
    }
    m_values.push_back(value);
}

void MultiFloatValue::onEdited()
{
    if (!takeUserEdit())
        return;
    double number = 0;
    if (!ReadNumberOrEmpty(m_edit->text(), number))
        return;
    for (float* value : m_values)
        *value = float(number);
    Q_EMIT modified();
}

} // namespace kvon
