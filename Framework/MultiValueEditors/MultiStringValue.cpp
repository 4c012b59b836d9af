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
        m_lastText.clear();
    }
    m_shown.push_back(value);
}

void MultiStringValue::onEdited()
{
    const QString text = m_edit->text();
    if (text == m_lastText)
        return;
    const std::wstring value = text.toStdWString();
    for (std::wstring* target : m_values)
        *target = value;
    m_lastText = text;
    Q_EMIT modified();
}

} // namespace kvon
