#include "KvonToolTipContent.h"

#include <QTextDocument>

namespace kvon {

bool KvonToolTipContent::setPage(int index, const QString& html)
{
    if (index < 0 || index > m_pages.size())
        return false;
    if (index == m_pages.size())
        m_pages.append(html);
    else
        m_pages[index] = html;
    return true;
}

void KvonToolTipContent::clear()
{
    m_head.clear();
    m_tail.clear();
    m_pages.clear();
    m_images.clear();
}

QString KvonToolTipContent::html(int page) const
{
    QString text = m_head;
    for (int i = 0; i <= page && i < m_pages.size(); ++i)
        text += m_pages[i];
    return text + m_tail;
}

void KvonToolTipContent::addImagesTo(QTextDocument* document) const
{
    if (!document)
        return;
    for (auto it = m_images.constBegin(); it != m_images.constEnd(); ++it)
        document->addResource(QTextDocument::ImageResource, it.key(), it.value());
}

QImage KvonToolTipContent::image(const QUrl& url, const QImage& fallback) const
{
    return m_images.value(url, fallback);
}

} // namespace kvon
