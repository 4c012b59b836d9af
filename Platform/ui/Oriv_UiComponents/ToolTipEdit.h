#pragma once

// A plain-text editor of a tooltip or link text with attribute placeholders:
// the context menu inserts "{Name}" of an offered attribute at the cursor;
// the markup is highlighted on request. It has no placeholder text of its
// own: a state text ("<Empty>") is shown as its text and removed again.
// Editing starts when it takes the focus and finishes when it loses it.

#include <QStringList>
#include <QTextEdit>

namespace kvon {

class MarkupHighlighter;

class ToolTipEdit : public QTextEdit {
    Q_OBJECT

public:
    explicit ToolTipEdit(QWidget* parent = nullptr);
    ~ToolTipEdit() override;

    // The attributes offered, with the names shown for them (same order; a
    // missing display name shows the attribute's own).
    void setColumns(const QStringList& names, const QStringList& displayNames);
    QStringList columns() const { return m_names; }
    // Inserts the attribute's placeholder at the cursor.
    virtual void insertColumn(const QString& name);

    // The colour of the whole text.
    void setTextColor(const QColor& color);
    void setHtmlHighlighting(bool on);
    bool htmlHighlighting() const;
    // Shows a state text as the text; removePlaceHolderText takes it away
    // while it is still what is shown.
    void setPlaceHolderText(const QString& text);
    void removePlaceHolderText();

Q_SIGNALS:
    void editingStarted();
    void editingFinished();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    MarkupHighlighter* m_highlighter;
    QStringList m_names;
    QStringList m_displayNames;
    QString m_stateText;
};

} // namespace kvon
