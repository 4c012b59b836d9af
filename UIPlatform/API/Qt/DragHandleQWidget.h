#pragma once

// A grip by which the user drags a floating window. It brightens while the
// mouse is over it or over its hovering buddy (a larger part of the
// window), and reports the drag as steps of mouse movement.

#include <signals.h>

#include <QLabel>
#include <QPoint>
#include <QPointer>

class QGraphicsOpacityEffect;
class QPropertyAnimation;

namespace kvon::uiplatform::qt {

class DragHandleQWidget : public QLabel {
    Q_OBJECT
    Q_PROPERTY(int fadingDuration READ getFadingDuration WRITE setFadingDuration)

public:
    explicit DragHandleQWidget(QWidget* parent);
    ~DragHandleQWidget() override;

    // The buddy may be destroyed by its own parent at any time: it is
    // watched, not owned.
    void setHoveringBuddy(QWidget* buddy);
    QWidget* hoveringBuddy() const { return m_buddy.data(); }
    void setFadingDuration(int milliseconds);
    int getFadingDuration() const;
    QPoint globalDragPos() const { return m_globalDragPos; }
    bool isDragging() const { return m_dragging; }
    qreal opacity() const;

    signals::signal<void(QPoint)> dragMoved;
    signals::signal<void()> dragStarted;
    signals::signal<void()> dragFinished;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void fade(bool in);

    QPointer<QWidget> m_buddy;
    QGraphicsOpacityEffect* m_effect = nullptr;
    QPropertyAnimation* m_animation = nullptr;
    QPoint m_pressPos;
    QPoint m_lastPos;
    QPoint m_globalDragPos;
    bool m_dragging = false;
};

} // namespace kvon::uiplatform::qt
