#include "MultiDoubleValue.h"

#include <Oriv_UiComponents/ExtendedLineEdit.h>

#include <QDoubleValidator>

#include <cmath>

namespace kvon {

MultiDoubleValue::MultiDoubleValue(ExtendedLineEdit* edit, QObject* parent)
    : MultiValueLineEdit(edit, parent)
{
    auto* validator = new QDoubleValidator(this);
    validator->setLocale(NumberLocale());
    m_edit->setValidator(validator);
    connect(m_edit, &QLineEdit::editingFinished, this, &MultiDoubleValue::onEdited);
}

MultiDoubleValue::~MultiDoubleValue() = default;

void MultiDoubleValue::reset()
{
    m_values.clear();
    SetEmpty(m_edit);
}

void MultiDoubleValue::showFirst(double value)
{
    SetValue(m_edit, value);
}

void MultiDoubleValue::set(double* value)
{
    if (m_values.empty()) {
        showFirst(*value);
    } else {
        const double first = *m_values.front();
        if (!std::isnan(*value) && !std::isnan(first) && *value != first)
            SetMultiValue(m_edit);
    }
    m_values.push_back(value);
}

bool MultiDoubleValue::readNumber(double& value) const
{
    bool ok = false;
    value = NumberLocale().toDouble(m_edit->text(), &ok);
    return ok;
}

void MultiDoubleValue::writeAll(double value)
{
    for (double* target : m_values)
        *target = value;
    Q_EMIT modified();
}

void MultiDoubleValue::onEdited()
{
    if (!takeUserEdit())
        return;
    double number = 0;
    if (readNumber(number)) // a text that is no number is refused, never stored as 0
        writeAll(number);
}

} // namespace kvon
