#pragma once

// Plain-text editor for JavaScript: syntax colouring (JSHighlighter), a
// completion list on Control+Space (JSCompleter), line numbers in a side bar
// (SidebarWidget) and a highlight of the line holding the cursor.

#include <QPlainTextEdit>
#include <QRect>
#include <QSet>
#include <QString>

#include <memory>

class QColor;

class JSEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    enum ColorComponent {
        Background = 0,
        Normal = 1,
        Comment = 2,
        Number = 3,
        String = 4,
        Operator = 5,
        Reserved = 6, // kept for the numbering; no token uses it
        Keyword = 7,
        BuiltIn = 8,
        Sidebar = 9,
        LineNumber = 10,
        CurrentLine = 11,
    };

    explicit JSEdit(QWidget* parent = nullptr);
    ~JSEdit() override;

    void setColor(ColorComponent component, const QColor& color);

    // Names (such as column references "SOURCE.name") coloured like built-ins
    // and offered for completion. Lines already coloured keep their colours
    // until they are coloured again.
    void setKnownIds(const QSet<QString>& ids);

public Q_SLOTS:
    void updateSidebar();

private Q_SLOTS:
    void updateCursor();
    void updateSidebar(const QRect& rect, int d);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct JSEditPrivate;
    std::unique_ptr<JSEditPrivate> d;
};
