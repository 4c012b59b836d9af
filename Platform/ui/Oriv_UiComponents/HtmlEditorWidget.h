#pragma once

// The editor of HTML texts with attribute placeholders (tooltip and link
// definitions): a plain-text editor of the markup and a list of attributes
// whose placeholder "{Name}" it inserts at the cursor. No rich-text view.

#include <QStringList>
#include <QWidget>

class QComboBox;
class QPlainTextEdit;

namespace kvon {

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
    // Inserts the attribute's placeholder at the cursor.
    void insertColumn(const QString& name);

Q_SIGNALS:
    void textChanged();

private:
    QPlainTextEdit* m_edit;
    QComboBox* m_columns;
    QStringList m_names;
};

} // namespace kvon
