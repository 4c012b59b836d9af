#include "KvonTipFrame.h"

#include <GyrantUI/KvonToolTipContent.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QTextBrowser>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace kvon {

namespace {
KvonTipFrame* s_tipFrame = nullptr;
constexpr int kTipFrameCloseMs = 300;
constexpr int kTipFrameExpandMs = 3000;
} // namespace

KvonTipFrame::KvonTipFrame(KvonToolTipContent* content, QWidget* parent)
    : QFrame(parent, Qt::ToolTip)
{
    delete s_tipFrame;
    s_tipFrame = this;
    setFrameShape(QFrame::Box);
    m_browser = new QTextBrowser(this);
    m_browser->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_browser->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_browser->setTextInteractionFlags(Qt::NoTextInteraction);
    m_browser->setLineWrapMode(QTextEdit::FixedPixelWidth);
    m_browser->setLineWrapColumnOrWidth(420);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    // The browser's fixed size wins: the frame is as tall as its content.
    setMaximumHeight(8);
    qApp->installEventFilter(this);
    setContent(content);
}

KvonTipFrame::~KvonTipFrame()
{
    if (s_tipFrame == this)
        s_tipFrame = nullptr;
}

KvonTipFrame* KvonTipFrame::current()
{
    return s_tipFrame;
}

void KvonTipFrame::setContent(KvonToolTipContent* content)
{
    if (!content)
        return;
    m_content = content;
    m_page = -1;
    showPage(0);
    if (content->pageCount() > 1)
        m_expandTimer.start(kTipFrameExpandMs, this);
}

void KvonTipFrame::showPage(int page)
{
    if (!m_content || page < 0 || page >= m_content->pageCount())
        return;
    m_page = page;
    m_browser->clear();
    m_content->addImagesTo(m_browser->document());
    m_browser->setHtml(m_content->html(page));
    const QSize size = m_browser->document()->size().toSize();
    m_browser->setMinimumSize(size);
    m_browser->setMaximumSize(size);
    layout()->activate();
    updateGeometry();
}

void KvonTipFrame::place(const QPoint& point, QWidget* widget)
{
    move(32768, 32768);
    show();
    adjustSize();
    m_position = point;
    QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen && widget)
        screen = widget->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect r = screen ? screen->geometry() : QRect(0, 0, 1920, 1080);
    QPoint p = point + QPoint(2, 16);
    if (p.x() + width() > r.x() + r.width())
        p.rx() -= width() + 4;
    if (p.y() + height() > r.y() + r.height())
        p.ry() -= height() + 24;
    p.setY(std::max(p.y(), r.y()));
    p.setX(std::min(p.x(), r.x() + r.width() - width()));
    p.setX(std::max(p.x(), r.x()));
    p.setY(std::min(p.y(), r.y() + r.height() - height()));
    move(p);
}

void KvonTipFrame::expandNow()
{
    if (m_page != 0)
        return;
    showPage(1);
    place(m_position, m_widget);
}

void KvonTipFrame::scheduleClose()
{
    m_closeTimer.start(kTipFrameCloseMs, this);
}

bool KvonTipFrame::needsUpdate(const QPoint& localPoint, KvonToolTipContent* content, QWidget* widget) const
{
    return content != m_content.data() || widget != m_widget || (!m_activeRect.isNull() && !m_activeRect.contains(localPoint));
}

bool KvonTipFrame::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::Leave)
        scheduleClose();
    return QFrame::eventFilter(object, event);
}

void KvonTipFrame::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_closeTimer.timerId()) {
        m_closeTimer.stop();
        close();
        deleteLater();
        return;
    }
    if (event->timerId() == m_expandTimer.timerId()) {
        m_expandTimer.stop();
        expandNow();
        return;
    }
    QFrame::timerEvent(event);
}

void showTipFrame(const QPoint& globalPoint, KvonToolTipContent* content, QWidget* widget, const QRect& activeRect)
{
    KvonTipFrame* frame = KvonTipFrame::current();
    if (frame) {
        if (!content) {
            frame->scheduleClose();
            return;
        }
        const QPoint local = widget ? widget->mapFromGlobal(globalPoint) : globalPoint;
        if (!frame->needsUpdate(local, content, widget))
            return;
        frame->hide();
        frame->setContent(content);
    } else {
        if (!content)
            return;
        frame = new KvonTipFrame(content, widget);
    }
    frame->m_widget = widget;
    frame->m_activeRect = activeRect;
    frame->place(globalPoint, widget);
    frame->show();
}

void showTipFrame(const QPoint& globalPoint, KvonToolTipContent* content, QWidget* widget)
{
    showTipFrame(globalPoint, content, widget, QRect());
}

bool isTipFrameVisible()
{
    return KvonTipFrame::current() && KvonTipFrame::current()->isVisible();
}

KvonToolTipContent* currentTipContent()
{
    return KvonTipFrame::current() ? KvonTipFrame::current()->content() : nullptr;
}

} // namespace kvon
