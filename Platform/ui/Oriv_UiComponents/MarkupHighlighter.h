#pragma once

// Highlights the markup of tooltip and link texts: HTML tags and attribute
// placeholders ("{Name}") in their own colours.

#include <QSyntaxHighlighter>

namespace kvon {

class MarkupHighlighter : public QSyntaxHighlighter {
    Q_OBJECT

public:
    explicit MarkupHighlighter(QObject* parent);
    ~MarkupHighlighter() override;

protected:
    void highlightBlock(const QString& text) override;
};

} // namespace kvon
