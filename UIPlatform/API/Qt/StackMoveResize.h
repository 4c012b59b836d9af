#pragma once

// Moving the stack column by its header and resizing it by its edges (a
// docked column only by its left edge). While the pointer is over the
// column, or a drag goes on, the column's event filter watches every mouse
// event of the application; otherwise only its panel contents.

#include <UIPlatform/API/Qt/StackQWidget.h>

#include <QPoint>
#include <QRect>

class QEvent;

namespace kvon {

class StackMoveResize {
public:
    explicit StackMoveResize(StackQWidget::Private& d);

    // Handles a mouse event the column's filter saw; true when it is consumed.
    bool filterMouse(QObject* watched, QEvent* event);
    // No move or resize under way.
    bool isIdle() const { return m_resizeMode == None; }
    // Watches the whole application (true) or only the panel contents.
    void watchApplication(bool onApplication);
    // Watches nothing any more: the column is going away.
    void stopWatchingApplication();
    void dropOverrideCursor();

private:
    enum ResizeMode {
        None = 0, Moving = 1, Left = 2, Right = 3, Top = 4, Bottom = 5,
        TopLeft = 6, TopRight = 7, BottomLeft = 8, BottomRight = 9
    };
    enum HitFlag { HitLeft = 1, HitRight = 2, HitTop = 4, HitBottom = 8, HitHeader = 16, HitScrollBar = 32 };

    int hitTest(const QPoint& point) const;
    bool handlePress(const QPoint& global, Qt::MouseButton button);
    void handleMove(const QPoint& global, Qt::MouseButtons buttons);
    bool handleRelease(const QPoint& global, Qt::MouseButton button);
    void setOverrideCursor(Qt::CursorShape shape);

    StackQWidget::Private& d;
    int m_resizeMode = None;
    QPoint m_pressOffset;
    QRect m_pressRect;
    bool m_overrideCursor = false;
    bool m_appFilterInstalled = false;
};

} // namespace kvon
