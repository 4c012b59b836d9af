#pragma once

// The borderless pop-up that shows a rich tooltip next to the cursor: page
// 0 at once, page 1 after three seconds, closed 300 ms after the pointer
// leaves any widget. At most one frame exists; it never owns its content.
//
// Main thread only.

#include <QBasicTimer>
#include <QFrame>
#include <QPointer>
#include <QRect>

class QTextBrowser;

namespace kvon {

class KvonToolTipContent;

class KvonTipFrame : public QFrame {
public:
    // Replaces the current frame, if any.
    KvonTipFrame(KvonToolTipContent* content, QWidget* parent);
    ~KvonTipFrame() override;

    void setContent(KvonToolTipContent* content);
    void showPage(int page);
    // Shows the frame beside the global point, kept on its screen.
    void place(const QPoint& globalPoint, QWidget* widget);
    void expandNow();
    // Closes and deletes the frame after the short close delay.
    void scheduleClose();
    bool needsUpdate(const QPoint& localPoint, KvonToolTipContent* content, QWidget* widget) const;
    int page() const { return m_page; }
    KvonToolTipContent* content() const { return m_content.data(); }
    QTextBrowser* browser() const { return m_browser; }

    static KvonTipFrame* current();

    QWidget* m_widget = nullptr;
    QRect m_activeRect;
    QPoint m_position;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QPointer<KvonToolTipContent> m_content;
    QTextBrowser* m_browser;
    QBasicTimer m_closeTimer;
    QBasicTimer m_expandTimer;
    int m_page = -1;
};

// Shows `content` (null: closes the frame shortly) for `widget`; while the
// pointer stays in `activeRect` (widget coordinates) the same tooltip stays.
void showTipFrame(const QPoint& globalPoint, KvonToolTipContent* content, QWidget* widget, const QRect& activeRect);
void showTipFrame(const QPoint& globalPoint, KvonToolTipContent* content, QWidget* widget);
bool isTipFrameVisible();
KvonToolTipContent* currentTipContent();

} // namespace kvon
