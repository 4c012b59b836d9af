#include "MarkupHighlighter.h"

#include <QRegularExpression>
#include <QTextCharFormat>

namespace kvon {

MarkupHighlighter::MarkupHighlighter(QObject* parent)
    : QSyntaxHighlighter(parent)
{
}

MarkupHighlighter::~MarkupHighlighter() = default;

void MarkupHighlighter::highlightBlock(const QString& text)
{
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    static const QRegularExpression placeholders(QStringLiteral("\\{[^{}]*\\}"));
    QTextCharFormat tag;
    tag.setForeground(QColor(0, 0, 160));
    QTextCharFormat placeholder;
    placeholder.setForeground(QColor(160, 0, 120));
    placeholder.setFontWeight(QFont::Bold);
    for (const auto& [pattern, format] : {std::pair<const QRegularExpression*, const QTextCharFormat*>{&tags, &tag},
                                          {&placeholders, &placeholder}}) {
        auto it = pattern->globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            setFormat(m.capturedStart(), m.capturedLength(), *format);
        }
    }
}

} // namespace kvon
