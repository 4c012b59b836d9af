#pragma once

// One rich tooltip: a head, pages of HTML (page 0 first, page 1 its
// expansion), a tail, and the pictures the pages refer to by URL.

#include <QImage>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QUrl>

class QTextDocument;

namespace kvon {

class KvonToolTipContent : public QObject {
    Q_OBJECT

public:
    explicit KvonToolTipContent(QObject* parent = nullptr) : QObject(parent) {}

    void setHead(const QString& html) { m_head = html; }
    void setTail(const QString& html) { m_tail = html; }
    // Replaces page `index`, or appends it when index equals the page count;
    // false beyond that.
    bool setPage(int index, const QString& html);
    int pageCount() const { return m_pages.size(); }
    void addImage(const QUrl& url, const QImage& image) { m_images.insert(url, image); }
    void clear();
    // Head, pages 0 to `page`, tail.
    QString html(int page) const;
    void addImagesTo(QTextDocument* document) const;
    QImage image(const QUrl& url, const QImage& fallback = QImage()) const;

private:
    QString m_head;
    QString m_tail;
    QStringList m_pages;
    QMap<QUrl, QImage> m_images;
};

} // namespace kvon
