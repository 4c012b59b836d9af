/*
 * Binds a coordinate-system field to WKT strings in several records. set() shows the common
 * system, or clears the field's system when the records differ or the first is empty; a change of
 * system in the field is written to each record.
 */
#include "MultiWktValue.h"

#include <Framework/Widgets/CSPicker/CSLineEdit.h>

#include <QAction>
#include <QIcon>

namespace kvon {

MultiWktValue::MultiWktValue(CSLineEdit* edit, QObject* parent)
    : MultiValueBase(parent)
    , m_edit(edit)
{
    connect(m_edit, &CSLineEdit::coordSysChanged, this, &MultiWktValue::onEdited);
}

MultiWktValue::~MultiWktValue() = default;

void MultiWktValue::reset()
{
    m_values.clear();
    SetEmpty(m_edit);
}

void MultiWktValue::set(std::wstring* value)
{
    // A coordSysChanged raised by these calls would run onEdited() and overwrite the records added
    // so far.
    m_edit->blockSignals(true);
    if (m_values.empty()) {
        if (value->empty()) {
            SetEmpty(m_edit);
            m_edit->setCoordSysWkt(QString());
        } else {
            m_edit->setCoordSysWkt(QString::fromStdWString(*value));
        }
    } else if (*value != *m_values.front()) {
        SetMultiValue(m_edit);
        m_edit->setCoordSysWkt(QString());
    }
    m_values.push_back(value);
    m_edit->blockSignals(false);
}

void MultiWktValue::markComplete(bool complete)
{
    // The mark replaces the icon of the field's button instead of adding a button.
    m_edit->setButtonIcon(complete ? QIcon(QStringLiteral(":/Icons/Common/Globe24x24.png")) : m_missingField->icon());
}

void MultiWktValue::onEdited()
{
    const std::wstring wkt = m_edit->coordSysWkt().toStdWString();
    for (std::wstring* value : m_values)
        *value = wkt;
    Q_EMIT modified();
}

} // namespace kvon
