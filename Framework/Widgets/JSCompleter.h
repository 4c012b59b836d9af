#pragma once

// The completion list of JSEdit: a list floating inside the editor. Escape
// and Return go back to the editor (Return inserts the rest of the chosen
// word), arrows move in the list, every other key goes on to the editor,
// which keeps typing and narrows the list. Losing the focus hides it.

#include <QListWidget>
#include <QString>

class JSEdit;
class JSHighlighter;

class JSCompleter : public QListWidget {
    Q_OBJECT

public:
    JSCompleter(JSEdit* editor, JSHighlighter* highlighter);

    // Lists the known identifiers, built-in names and keywords that start
    // with the prefix (case-sensitive), sorted; the first row is current.
    void fillCompletions(const QString& prefix);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString m_prefix;
    JSEdit* m_editor;
    JSHighlighter* m_highlighter;
};
