/*
 * Binds one line edit to int pointers in several records, showing their common value or the
 * multiple-values mark. A finished user edit goes to each record held; text that does not convert
 * to an int changes none of them.
 */
#include "MultiIntValue.h"

#include <Oriv_UiComponents/ExtendedLineEdit.h>

#include <QIntValidator>
#include <QLocale>

namespace kvon {

MultiIntValue::MultiIntValue(ExtendedLineEdit* edit, QObject* parent)
    : MultiValueLineEdit(edit, parent)
{
    auto* validator = new QIntValidator(0, 2147483647, this);
    validator->setLocale(NumberLocale());
    m_edit->setValidator(validator);
    connect(m_edit, &QLineEdit::editingFinished, this, &MultiIntValue::onEdited);
}

MultiIntValue::~MultiIntValue() = default;

void MultiIntValue::reset()
{
    m_values.clear();
    SetEmpty(m_edit);
}

void MultiIntValue::set(int* value)
{
    if (m_values.empty())
        SetValue(m_edit, *value);
    else if (*value != *m_values.front())
        SetMultiValue(m_edit);
    m_values.push_back(value);
}

void MultiIntValue::onEdited()
{
    if (!takeUserEdit())
        return;
    bool ok = false;
    const int number = NumberLocale().toInt(m_edit->text(), &ok);
    if (!ok)
        return;
    // While modified() runs, a listener that moves the focus cannot make the field report
    // editingFinished again and re-enter this slot.
    const bool was = m_edit->blockSignals(true);
    for (int* value : m_values)
        *value = number;
    Q_EMIT modified();
    m_edit->blockSignals(was);
}

} // namespace kvon
