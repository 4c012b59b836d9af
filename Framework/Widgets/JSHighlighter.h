#pragma once

// Colours JavaScript line by line for JSEdit. A block comment left open at
// the end of a line carries on into the next one (block state 4).

#include <Framework/Widgets/JSEdit.h>

#include <QColor>
#include <QHash>
#include <QSet>
#include <QString>
#include <QSyntaxHighlighter>

class QPalette;

class JSHighlighter : public QSyntaxHighlighter {
    Q_OBJECT

public:
    // The palette gives the defaults of Normal, Comment and CurrentLine.
    JSHighlighter(QTextDocument* document, const QPalette& palette);

    // The process-wide word lists, shared by every editor.
    static const QSet<QString>& keywords();
    static const QSet<QString>& builtInNames();

    void setKnownIds(const QSet<QString>& ids);
    const QSet<QString>& knownIds() const { return m_knownIds; }

    // Colours of Normal to BuiltIn and of CurrentLine; an invalid colour for
    // the others. Setting one does not re-colour the document.
    void setColor(JSEdit::ColorComponent component, const QColor& color);
    QColor color(JSEdit::ColorComponent component) const;

protected:
    void highlightBlock(const QString& text) override;

private:
    void colorIdentifier(const QString& text, int start, int end);

    QSet<QString> m_knownIds;
    QHash<int, QColor> m_colors;
};
