#pragma once

// Paints the coordinate-system picker's items with every occurrence of the
// filter text on the highlight colour. The filter is plain text, as the
// picker's model matches it: characters that mean something in patterns or
// in HTML are taken literally.

#include <QStyledItemDelegate>

namespace kvon {

class CSPickerItemDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit CSPickerItemDelegate(QObject* parent = nullptr);

    void setFilter(const QString& filter, Qt::CaseSensitivity sensitivity = Qt::CaseInsensitive);
    const QString& filter() const { return m_filter; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The text laid out as the filtered rows are drawn, so rows keep their
    // height while a filter is typed.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The item text as HTML, each occurrence of the filter in a span of its
    // own on the colour; the text and the filter are escaped. An empty
    // filter gives the escaped text.
    static QString HighlightedHtml(const QString& text, const QString& filter, Qt::CaseSensitivity sensitivity,
                                   const QColor& highlight);

    static const QString HighlightOpenTag;  // "<span style=\"background-color:%1;\">"
    static const QString HighlightCloseTag; // "</span>"

private:
    QString m_filter;
    Qt::CaseSensitivity m_sensitivity = Qt::CaseInsensitive;
};

} // namespace kvon
