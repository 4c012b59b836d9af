#include "ToolTipEdit.h"

#include "MarkupHighlighter.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace kvon {

ToolTipEdit::ToolTipEdit(QWidget* parent)
    : QTextEdit(parent)
    , m_highlighter(new MarkupHighlighter(this))
{
    setAcceptRichText(false);
    setTabChangesFocus(true);
}

ToolTipEdit::~ToolTipEdit() = default;

void ToolTipEdit::setColumns(const QStringList& names, const QStringList& displayNames)
{
    m_names = names;
    m_displayNames = displayNames;
}

void ToolTipEdit::insertColumn(const QString& name)
{
    insertPlainText(QLatin1Char('{') + name + QLatin1Char('}'));
}

void ToolTipEdit::setTextColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

void ToolTipEdit::setHtmlHighlighting(bool on)
{
    m_highlighter->setDocument(on ? document() : nullptr);
}

bool ToolTipEdit::htmlHighlighting() const
{
    return m_highlighter->document() != nullptr;
}

void ToolTipEdit::setPlaceHolderText(const QString& text)
{
    m_stateText = text;
    setPlainText(text);
}

void ToolTipEdit::removePlaceHolderText()
{
    if (!m_stateText.isEmpty() && toPlainText() == m_stateText)
        clear();
    m_stateText.clear();
}

void ToolTipEdit::focusInEvent(QFocusEvent* event)
{
    QTextEdit::focusInEvent(event);
    Q_EMIT editingStarted();
}

void ToolTipEdit::focusOutEvent(QFocusEvent* event)
{
    QTextEdit::focusOutEvent(event);
    // The context menu takes the focus only for a moment.
    if (event->reason() != Qt::PopupFocusReason)
        Q_EMIT editingFinished();
}

void ToolTipEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu(event->pos());
    if (!m_names.isEmpty() && !isReadOnly()) {
        QMenu* insert = menu->addMenu(tr("Insert Attribute"));
        for (int i = 0; i < m_names.size(); ++i) {
            const QString shown = i < m_displayNames.size() && !m_displayNames.at(i).isEmpty() ? m_displayNames.at(i)
                                                                                                : m_names.at(i);
            const QString name = m_names.at(i);
            insert->addAction(shown, this, [this, name] { insertColumn(name); });
        }
    }
    menu->exec(event->globalPos());
    delete menu;
}

} // namespace kvon
