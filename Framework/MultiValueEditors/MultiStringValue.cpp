/*
 * Shows the common text of several records and writes an edited one back. m_shown holds a copy of
 * each text for the comparison, while m_values holds just the writable targets, so read-only texts
 * influence the display alone.
 */
#include "MultiStringValue.h"

#include <Oriv_UiComponents/ExtendedLineEdit.h>

namespace kvon {

MultiStringValue::MultiStringValue(ExtendedLineEdit* edit, QObject* parent)
    : MultiValueLineEdit(edit, parent)
{
    connect(m_edit, &QLineEdit::editingFinished, this, &MultiStringValue::onEdited);
}

MultiStringValue::~MultiStringValue() = default;

void MultiStringValue::reset()
{
    m_values.clear();
    m_shown.clear();
    m_lastText.clear();
    SetEmpty(m_edit);
}

void MultiStringValue::set(std::wstring* value)
{
    setReadOnly(value->c_str());
    m_values.push_back(value);
}

void MultiStringValue::setReadOnly(const wchar_t* text)
{
    const std::wstring value = text ? std::wstring(text) : std::wstring();
    if (m_shown.empty()) {
        m_lastText = QString::fromStdWString(value);
        SetValue(m_edit, m_lastText);
    } else if (value != m_shown.front()) {
        SetMultiValue(m_edit);
        // Matches the empty text under the mark, so leaving the field untouched does not blank the
        // records.
        m_lastText.clear();
    }
    m_shown.push_back(value);
}

void MultiStringValue::onEdited()
{
    if (WriteChangedText(m_edit->text(), m_lastText, m_values))
        Q_EMIT modified();
}

} // namespace kvon
