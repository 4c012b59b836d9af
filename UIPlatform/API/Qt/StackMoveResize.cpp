#include <UIPlatform/API/Qt/StackMoveResize.h>

#include <UIPlatform/API/Qt/StackFormUtils.h>
#include <UIPlatform/API/Qt/StackQWidgetPrivate.h>
#include <UIPlatform/API/Qt/UIPlatformQWindow.h>

#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QMouseEvent>

#include <algorithm>

namespace kvon {

namespace {

// Width of the band along each edge that resizes the column.
constexpr int kStackResizeBand = 8;

} // namespace

StackMoveResize::StackMoveResize(StackQWidget::Private& owner) : d(owner) {}

bool StackMoveResize::filterMouse(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove)
        return false;
    if (!stackform::contains(&d.column, watched) && m_resizeMode == None)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (type == QEvent::MouseButtonPress)
        return handlePress(mouse->globalPos(), mouse->button());
    if (type == QEvent::MouseButtonRelease)
        return handleRelease(mouse->globalPos(), mouse->button());
    handleMove(mouse->globalPos(), mouse->buttons());
    return false;
}

void StackMoveResize::watchApplication(bool onApplication)
{
    if (onApplication == m_appFilterInstalled)
        return;
    QWidget* contents = d.panels.contents();
    if (onApplication) {
        contents->removeEventFilter(&d.column);
        qApp->installEventFilter(&d.column);
    } else {
        qApp->removeEventFilter(&d.column);
        contents->installEventFilter(&d.column);
    }
    m_appFilterInstalled = onApplication;
}

void StackMoveResize::stopWatchingApplication()
{
    if (m_appFilterInstalled)
        qApp->removeEventFilter(&d.column);
    m_appFilterInstalled = false;
}

int StackMoveResize::hitTest(const QPoint& p) const
{
    const StackQWidget& column = d.column;
    int flags = 0;
    if (p.x() >= 0 && p.x() < kStackResizeBand)
        flags |= HitLeft;
    if (p.x() >= column.width() - kStackResizeBand && p.x() < column.width())
        flags |= HitRight;
    if (p.y() >= 0 && p.y() < kStackResizeBand)
        flags |= HitTop;
    if (p.y() >= column.height() - kStackResizeBand && p.y() < column.height())
        flags |= HitBottom;
    if (d.header.grabsAt(&column, p))
        flags |= HitHeader;
    if (d.panels.scrollBarAt(&column, p))
        flags |= HitScrollBar;
    return flags;
}

bool StackMoveResize::handlePress(const QPoint& global, Qt::MouseButton button)
{
    if (button != Qt::LeftButton)
        return false;
    const bool docked = d.docking.isDocked();
    const int hit = hitTest(d.column.mapFromGlobal(global));
    if (hit & HitScrollBar)
        return false;
    bool consumed = true;
    if ((hit & HitTop) && !docked) {
        m_resizeMode = (hit & HitLeft) ? TopLeft : (hit & HitRight) ? TopRight : Top;
        d.docking.setHeightUserResized(true);
    } else if ((hit & HitBottom) && !docked) {
        m_resizeMode = (hit & HitLeft) ? BottomLeft : (hit & HitRight) ? BottomRight : Bottom;
        d.docking.setHeightUserResized(true);
    } else if (hit & HitLeft) {
        m_resizeMode = Left;
    } else if ((hit & HitRight) && !docked) {
        m_resizeMode = Right;
    } else if (hit & HitHeader) {
        m_resizeMode = Moving;
        setOverrideCursor(Qt::ClosedHandCursor);
        consumed = false;
    } else {
        return false;
    }
    m_pressRect = d.docking.screenRect();
    m_pressOffset = global - m_pressRect.topLeft();
    if (!d.autoHide.isRevealed())
        d.autoHide.reveal();
    return consumed;
}

void StackMoveResize::handleMove(const QPoint& global, Qt::MouseButtons buttons)
{
    StackQWidget& column = d.column;
    if (m_resizeMode == None) {
        const bool docked = d.docking.isDocked();
        dropOverrideCursor();
        const int hit = hitTest(column.mapFromGlobal(global));
        if (hit & HitScrollBar)
            return;
        const int corner = hit & (HitLeft | HitRight | HitTop | HitBottom);
        if (!docked && (corner == (HitTop | HitLeft) || corner == (HitBottom | HitRight)))
            setOverrideCursor(Qt::SizeFDiagCursor);
        else if (!docked && (corner == (HitTop | HitRight) || corner == (HitBottom | HitLeft)))
            setOverrideCursor(Qt::SizeBDiagCursor);
        else if (hit & HitLeft)
            setOverrideCursor(Qt::SizeHorCursor);
        else if (docked)
            return;
        else if (hit & HitRight)
            setOverrideCursor(Qt::SizeHorCursor);
        else if (hit & (HitTop | HitBottom))
            setOverrideCursor(Qt::SizeVerCursor);
        return;
    }
    if (!(buttons & Qt::LeftButton))
        return;
    uiplatform::qt::UIPlatformQWindow* window = d.docking.window();
    if (m_resizeMode == Moving) {
        if (d.docking.isDocked() && (global - m_pressRect.topLeft()).manhattanLength() > kStackResizeBand)
            column.setDocked(false);
        if (!d.docking.isDocked() && window)
            window->move(global - m_pressOffset);
        return;
    }

    const bool docked = d.docking.isDocked();
    QRect rect = d.docking.screenRect();
    const QRect& r = m_pressRect;
    const QPoint& o = m_pressOffset;
    const int minWidth = d.background->minimumWidth();
    if (m_resizeMode == Left || m_resizeMode == TopLeft || m_resizeMode == BottomLeft) {
        QWidget* rootWidget = d.docking.rootWidget();
        const int maxWidth = docked && rootWidget ? rootWidget->width() : column.maximumWidth();
        const int w = std::max(minWidth, std::min(r.right() - global.x() + o.x(), maxWidth));
        rect.setLeft(r.right() - w + 1);
        rect.setWidth(w);
    }
    if (m_resizeMode == Right || m_resizeMode == TopRight || m_resizeMode == BottomRight)
        rect.setWidth(std::max(minWidth, std::min(global.x() - r.right() + o.x(), column.maximumWidth())));
    if (m_resizeMode == Top || m_resizeMode == TopLeft || m_resizeMode == TopRight) {
        const int h =
            std::max(column.minimumHeight(), std::min(r.bottom() - global.y() + o.y(), column.maximumHeight()));
        rect.setTop(r.bottom() - h + 1);
        rect.setHeight(h);
    }
    if (m_resizeMode == Bottom || m_resizeMode == BottomLeft || m_resizeMode == BottomRight)
        rect.setHeight(
            std::max(column.minimumHeight(), std::min(global.y() - r.bottom() + o.y(), column.maximumHeight())));
    if (rect == d.docking.screenRect())
        return;
    d.docking.setResizedSize(rect.size());
    QWidget* parent = column.parentWidget();
    column.setGeometry(parent && !column.isWindow() ? QRect(parent->mapFromGlobal(rect.topLeft()), rect.size())
                                                    : rect);
    if (!docked && window)
        window->setGeometry(rect);
}

bool StackMoveResize::handleRelease(const QPoint& global, Qt::MouseButton button)
{
    if (button != Qt::LeftButton)
        return false;
    StackQWidget& column = d.column;
    dropOverrideCursor();
    const int mode = m_resizeMode;
    bool consumed = false;
    if (mode == Moving) {
        column.moveFinished.emit(true, global - m_pressOffset);
        d.docking.fitWindowToColumn();
    } else if (mode >= Left && mode <= Bottom) {
        column.geometryChanged.emit(true);
        consumed = true;
    }
    if (mode != None) {
        m_resizeMode = None;
        if (!column.rect().contains(column.mapFromGlobal(global))) {
            d.mouseInside = false;
            watchApplication(false);
            if (d.autoHide.isRevealed() && !d.panelDragging && !d.autoHide.pointerOnStrip() && !d.focusInside())
                d.autoHide.conceal();
        }
    }
    return consumed;
}

void StackMoveResize::setOverrideCursor(Qt::CursorShape shape)
{
    dropOverrideCursor();
    QApplication::setOverrideCursor(QCursor(shape));
    m_overrideCursor = true;
}

void StackMoveResize::dropOverrideCursor()
{
    if (!m_overrideCursor)
        return;
    QApplication::restoreOverrideCursor();
    m_overrideCursor = false;
}

} // namespace kvon

