#include "MultiExpressionValue.h"

#include <Framework/Widgets/ExpressionLineEdit.h>

#include <QLineEdit>

namespace kvon {

MultiExpressionValue::MultiExpressionValue(ExpressionLineEdit* edit, QObject* parent)
    : MultiValueEditableComboBox(edit, parent)
{
    connect(m_box->lineEdit(), &QLineEdit::editingFinished, this, &MultiExpressionValue::onEdited);
}

MultiExpressionValue::~MultiExpressionValue() = default;

void MultiExpressionValue::reset()
{
    m_values.clear();
    m_first.clear();
    m_lastText.clear();
    SetEmpty(m_box->lineEdit());
}

void MultiExpressionValue::set(std::wstring* value)
{
    if (m_values.empty()) {
        m_first = *value;
        m_lastText = QString::fromStdWString(*value);
        SetValue(m_box->lineEdit(), m_lastText);
    } else if (*value != m_first) {
        SetMultiValue(m_box->lineEdit());
        m_lastText.clear();
    }
    m_values.push_back(value);
}

void MultiExpressionValue::onEdited()
{
    // An untouched field (still showing what it was given) writes nothing.
    if (WriteChangedText(m_box->lineEdit()->text(), m_lastText, m_values))
        Q_EMIT modified();
}

} // namespace kvon
