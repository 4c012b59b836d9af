#include "CSPickerItemDelegate.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QTextDocument>

namespace kvon {

const QString CSPickerItemDelegate::HighlightOpenTag = QStringLiteral("<span style=\"background-color:%1;\">");
const QString CSPickerItemDelegate::HighlightCloseTag = QStringLiteral("</span>");

CSPickerItemDelegate::CSPickerItemDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void CSPickerItemDelegate::setFilter(const QString& filter, Qt::CaseSensitivity sensitivity)
{
    m_filter = filter;
    m_sensitivity = sensitivity;
}

QString CSPickerItemDelegate::HighlightedHtml(const QString& text, const QString& filter,
                                              Qt::CaseSensitivity sensitivity, const QColor& highlight)
{
    if (filter.isEmpty())
        return text.toHtmlEscaped();
    const QString open = HighlightOpenTag.arg(highlight.name());
    QString html;
    int from = 0;
    for (int at = text.indexOf(filter, 0, sensitivity); at >= 0;
         at = text.indexOf(filter, from, sensitivity)) {
        html += text.mid(from, at - from).toHtmlEscaped();
        html += open + text.mid(at, filter.size()).toHtmlEscaped() + HighlightCloseTag;
        from = at + filter.size();
    }
    html += text.mid(from).toHtmlEscaped();
    return html;
}

void CSPickerItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    if (m_filter.isEmpty() || (option.state & QStyle::State_Selected)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString html = HighlightedHtml(item.text, m_filter, m_sensitivity, item.palette.color(QPalette::Highlight));
    item.text.clear();
    const QStyle* style = item.widget ? item.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);

    QTextDocument document;
    document.setDefaultFont(item.font);
    document.setDocumentMargin(1);
    document.setHtml(html);
    painter->save();
    painter->translate(option.rect.topLeft());
    painter->setClipRect(QRect(QPoint(0, 0), option.rect.size()));
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = item.palette;
    document.documentLayout()->draw(painter, context);
    painter->restore();
}

QSize CSPickerItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    QTextDocument document;
    document.setDefaultFont(item.font);
    document.setDocumentMargin(1);
    document.setHtml(item.text.toHtmlEscaped());
    document.setTextWidth(item.rect.width() > 0 ? item.rect.width() : -1);
    return QSize(int(document.idealWidth()), int(document.size().height()));
}

} // namespace kvon
