#include "JSCompleter.h"

#include "JSEdit.h"
#include "JSHighlighter.h"

#include <QKeyEvent>
#include <QSizeGrip>
#include <QVBoxLayout>

JSCompleter::JSCompleter(JSEdit* editor, JSHighlighter* highlighter)
    : QListWidget(editor)
    , m_editor(editor)
    , m_highlighter(highlighter)
{
    setMinimumSize(200, 50);
    setWindowFlags(Qt::SubWindow);
    hide();

    auto* grip = new QSizeGrip(this);
    grip->setWindowFlags(Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grip, 0, Qt::AlignBottom | Qt::AlignRight);
}

void JSCompleter::fillCompletions(const QString& prefix)
{
    clear();
    m_prefix = prefix;
    for (const QSet<QString>* words : {&m_highlighter->knownIds(), &JSHighlighter::builtInNames(), &JSHighlighter::keywords()}) {
        for (const QString& word : *words)
            if (word.startsWith(prefix))
                addItem(word);
    }
    sortItems(Qt::AscendingOrder);
    setCurrentRow(0);
}

void JSCompleter::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        event->accept();
        m_editor->setFocus();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        if (const QListWidgetItem* item = currentItem())
            m_editor->insertPlainText(item->text().mid(m_prefix.length()));
        m_editor->setFocus();
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        QListWidget::keyPressEvent(event);
        event->accept();
        break;
    default:
        // Typing goes on in the editor, which refills the list.
        event->ignore();
        break;
    }
}

void JSCompleter::focusOutEvent(QFocusEvent* event)
{
    QListWidget::focusOutEvent(event);
    hide();
}
