#include "JSEdit.h"

#include "JSCompleter.h"
#include "JSHighlighter.h"
#include "SidebarWidget.h"

#include <QKeyEvent>
#include <QPalette>
#include <QTextBlock>

struct JSEdit::JSEditPrivate {
    JSEdit* editor = nullptr;
    JSHighlighter* highlighter = nullptr;
    SidebarWidget* sidebar = nullptr;
    QColor currentLineColor;
    JSCompleter* completer = nullptr;
};

JSEdit::JSEdit(QWidget* parent)
    : QPlainTextEdit(parent)
    , d(std::make_unique<JSEditPrivate>())
{
    d->editor = this;
    // The word lists are made once per process, before the first highlighter.
    JSHighlighter::keywords();
    JSHighlighter::builtInNames();
    d->highlighter = new JSHighlighter(document(), palette());
    d->sidebar = new SidebarWidget(this);
    d->currentLineColor = d->highlighter->color(CurrentLine);
    d->completer = new JSCompleter(this, d->highlighter);

    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &JSEdit::updateCursor);
    connect(this, &QPlainTextEdit::blockCountChanged, this, qOverload<>(&JSEdit::updateSidebar));
    connect(this, &QPlainTextEdit::updateRequest, this, qOverload<const QRect&, int>(&JSEdit::updateSidebar));
}

JSEdit::~JSEdit() = default;

void JSEdit::setColor(ColorComponent component, const QColor& color)
{
    switch (component) {
    case Background:
    case Normal: {
        QPalette pal = palette();
        pal.setColor(component == Background ? QPalette::Base : QPalette::Text, color);
        setPalette(pal);
        break;
    }
    case Sidebar:
        d->sidebar->setBackgroundColor(color);
        updateSidebar();
        break;
    case LineNumber:
        d->sidebar->setLineNumberColor(color);
        updateSidebar();
        break;
    case CurrentLine:
        d->currentLineColor = color;
        updateCursor();
        break;
    default:
        d->highlighter->setColor(component, color);
        d->highlighter->rehighlight();
        break;
    }
}

void JSEdit::setKnownIds(const QSet<QString>& ids)
{
    d->highlighter->setKnownIds(ids);
}

void JSEdit::updateCursor()
{
    QTextEdit::ExtraSelection line;
    line.cursor = textCursor();
    line.cursor.clearSelection();
    line.format.setBackground(QBrush(d->currentLineColor));
    line.format.setProperty(QTextFormat::FullWidthSelection, true);
    setExtraSelections({line});
}

void JSEdit::updateSidebar()
{
    d->sidebar->setFont(font());

    // Room for the digits of the block count (10 lines still count as one digit).
    int digits = 1;
    for (int limit = 10; limit < blockCount(); limit *= 10)
        ++digits;
    const int width = digits * QFontMetrics(font()).horizontalAdvance(QLatin1Char('w')) + 8;
    setViewportMargins(width, 0, 0, 0);
    d->sidebar->setGeometry(0, 0, width, height());

    QVector<QPair<int, int>> lineNumbers;
    const QRectF sidebarRect = d->sidebar->rect();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        if (!block.isVisible())
            continue;
        const QRectF geometry = blockBoundingGeometry(block).translated(contentOffset());
        if (geometry.top() > sidebarRect.bottom())
            break;
        if (geometry.intersects(sidebarRect))
            lineNumbers.append(qMakePair(int(geometry.top()), block.blockNumber() + 1));
    }
    d->sidebar->setLineNumbers(lineNumbers);
    d->sidebar->update();
}

void JSEdit::updateSidebar(const QRect& rect, int d)
{
    Q_UNUSED(rect);
    if (d != 0)
        updateSidebar();
}

void JSEdit::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    updateSidebar();
}

void JSEdit::keyPressEvent(QKeyEvent* event)
{
    const bool listShown = d->completer->isVisible();
    if (listShown || (event->key() == Qt::Key_Space && event->modifiers() == Qt::ControlModifier)) {
        if (listShown)
            QPlainTextEdit::keyPressEvent(event);

        // The word before the cursor; it may hold dots, as in "SOURCE.name",
        // and underscores, which belong to a script name ("my_value" is
        // completed as itself, not as "value").
        const QTextCursor cursor = textCursor();
        const QString line = cursor.block().text().left(cursor.positionInBlock());
        int first = line.length();
        while (first > 0) {
            const QChar c = line.at(first - 1);
            if (!c.isLetterOrNumber() && c != QLatin1Char('.') && c != QLatin1Char('_'))
                break;
            --first;
        }
        d->completer->fillCompletions(line.mid(first));

        if (!listShown) {
            d->completer->move(cursorRect().bottomRight() + QPoint(d->sidebar->width(), 0));
            d->completer->show();
            d->completer->setFocus();
        }
        return;
    }

    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::NoModifier) {
        insertPlainText(QStringLiteral("    "));
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}
