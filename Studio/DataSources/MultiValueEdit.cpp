#include "MultiValueEdit.h"

#include <Oriv_UiComponents/HtmlEditorWidget.h>

#include <QEvent>
#include <QPlainTextEdit>

namespace kvon {

MultiValueEdit::MultiValueEdit(HtmlEditorWidget* editor, QObject* parent)
    : MultiValueEditTBase(parent)
    , m_editor(editor)
    , m_text(editor->findChild<QPlainTextEdit*>(QStringLiteral("htmlText")))
{
    if (m_text)
        m_text->installEventFilter(this);
}

MultiValueEdit::~MultiValueEdit() = default;

bool MultiValueEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_text) {
        if (event->type() == QEvent::FocusIn)
            onEntered();
        else if (event->type() == QEvent::FocusOut)
            onEdited();
    }
    return false;
}

void MultiValueEdit::showState(const QString& text)
{
    if (!m_text)
        return;
    const bool blocked = m_editor->blockSignals(true);
    m_text->clear();
    m_text->setPlaceholderText(text);
    m_editor->blockSignals(blocked);
}

bool MultiValueEdit::allEqual() const
{
    for (const std::wstring* value : m_values)
        if (*value != *m_values.front())
            return false;
    return true;
}

void MultiValueEdit::reset()
{
    m_values.clear();
    m_lastText.clear();
    showState(EmptyValueString());
}

void MultiValueEdit::set(std::wstring* value)
{
    if (m_values.empty()) {
        m_lastText = QString::fromStdWString(*value);
        if (value->empty()) {
            showState(EmptyValueString());
        } else if (m_text) {
            const bool blocked = m_editor->blockSignals(true);
            m_text->setPlaceholderText(QString());
            m_editor->setPlainText(m_lastText);
            m_editor->blockSignals(blocked);
        }
    } else if (*value != *m_values.front()) {
        m_lastText.clear();
        showState(MultipleValuesString());
    }
    m_values.push_back(value);
}

void MultiValueEdit::onEntered()
{
    if (m_lastText.isEmpty() && m_text)
        m_text->setPlaceholderText(QString());
}

void MultiValueEdit::onEdited()
{
    if (!m_text)
        return;
    const QString text = m_text->toPlainText();
    // Leaving a state text untouched writes nothing.
    if (text != m_lastText && !(text.isEmpty() && !allEqual())) {
        for (std::wstring* value : m_values)
            *value = text.toStdWString();
        m_lastText = text;
        Q_EMIT modified();
    }
    if (m_lastText.isEmpty())
        showState(m_values.size() < 2 || allEqual() ? EmptyValueString() : MultipleValuesString());
}

} // namespace kvon
