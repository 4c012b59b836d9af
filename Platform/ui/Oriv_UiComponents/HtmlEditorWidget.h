#pragma once

// The editor of HTML texts with attribute placeholders (tooltip and link
// definitions): a plain-text editor of the markup and a list of attributes
// whose placeholder "{Name}" it inserts at the cursor. No rich-text view.
// Editing starts when the text field takes the focus and finishes when it
// loses it; a state text ("<Empty>") shows as the field's placeholder.

#include <QStringList>
#include <QWidget>

class QComboBox;
class QPlainTextEdit;

namespace kvon {

class MarkupHighlighter;

class HtmlEditorWidget : public QWidget {
    Q_OBJECT

public:
    explicit HtmlEditorWidget(QWidget* parent = nullptr);
    ~HtmlEditorWidget() override;

    // The attributes offered for insertion, with the names shown for them
    // (same order; a missing display name shows the attribute's own).
    void setColumns(const QStringList& names, const QStringList& displayNames);
    QStringList columns() const { return m_names; }

    QString getText() const;
    void setPlainText(const QString& text);
    QString toPlainText() const { return getText(); }
    void clear();
    // Inserts the attribute's placeholder at the cursor.
    void insertColumn(const QString& name);

    void setTextColor(const QColor& color);
    void setHtmlHighlighting(bool on);
    bool htmlHighlighting() const;
    void setPlaceHolderText(const QString& text);
    void removePlaceHolderText();

Q_SIGNALS:
    void textChanged();
    void editingStarted();
    void editingFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPlainTextEdit* m_edit;
    MarkupHighlighter* m_highlighter;
    QComboBox* m_columns;
    QStringList m_names;
};

} // namespace kvon
