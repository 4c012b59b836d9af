#pragma once

// A text of several records in a text editor `T` (an HTML editor, a tooltip
// or link edit): one text shows as itself with its markup highlighted; none
// shows "<Empty>" and differing ones "<Multiple Values>", greyed, as the
// editor shows state texts (a placeholder, or its text). Entering the
// editor removes the state text; finishing an edit writes a changed text
// into every record.
//
// T has the signals editingStarted() and editingFinished(), toPlainText,
// setPlainText, clear, setTextColor, setHtmlHighlighting,
// setPlaceHolderText and removePlaceHolderText.

#include <Framework/MultiValueEditors/MultiValueEditTBase.h>

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QSignalBlocker>

#include <string>

namespace kvon {

template <class T>
class MultiValueEdit : public MultiValueEditTBase {
public:
    MultiValueEdit(T* editor, QObject* parent)
        : MultiValueEditTBase(parent)
        , m_editor(editor)
    {
        QObject::connect(editor, &T::editingFinished, this, &MultiValueEditTBase::onEdited);
        QObject::connect(editor, &T::editingStarted, this, &MultiValueEditTBase::onEntered);
    }

    void reset() override
    {
        const QSignalBlocker blocker(m_editor);
        m_values.clear();
        m_editor->clear();
        m_lastText.clear();
    }

    void set(std::wstring* value)
    {
        const QSignalBlocker blocker(m_editor);
        if (m_values.empty()) {
            if (!value->empty()) {
                m_lastText = QString::fromStdWString(*value);
                m_editor->setTextColor(normalTextColor());
                m_editor->setPlainText(m_lastText);
                m_editor->setHtmlHighlighting(true);
            } else {
                m_lastText.clear();
                showState(EmptyValueString());
            }
        } else if (*value != *m_values.front()) {
            m_lastText.clear();
            showState(MultipleValuesString());
        }
        m_values.push_back(value);
    }

    void onEntered() override
    {
        if (!m_lastText.isEmpty())
            return;
        const QSignalBlocker blocker(m_editor);
        m_editor->setHtmlHighlighting(true);
        m_editor->removePlaceHolderText();
        m_editor->setTextColor(normalTextColor());
    }

    void onEdited() override
    {
        const QString text = m_editor->toPlainText();
        if (text != m_lastText) {
            for (std::wstring* value : m_values)
                *value = text.toStdWString();
            m_lastText = text;
            Q_EMIT modified();
        }
        if (m_lastText.isEmpty()) {
            const QSignalBlocker blocker(m_editor);
            showState(m_values.size() < 2 || allEqual() ? EmptyValueString() : MultipleValuesString());
        }
    }

private:
    // The style's text colour, not the grey a state text left behind.
    QColor normalTextColor() const { return QApplication::palette(m_editor).color(QPalette::Text); }

    void showState(const QString& text)
    {
        m_editor->setHtmlHighlighting(false);
        m_editor->setTextColor(QColor(Qt::gray));
        m_editor->setPlaceHolderText(text);
    }

    bool allEqual() const
    {
        for (const std::wstring* value : m_values)
            if (*value != *m_values.front())
                return false;
        return true;
    }

    T* m_editor;
};

} // namespace kvon
