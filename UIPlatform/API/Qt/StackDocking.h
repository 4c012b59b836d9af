#pragma once

// Where the stack column sits: docked in the layout of the stack's root
// widget, or floating in a frameless tool window of its own, which this
// part owns. It keeps the size the user gave the column.

#include <UIPlatform/API/Qt/StackQWidget.h>

#include <QPointer>
#include <QRect>

namespace kvon {

class StackDocking {
public:
    explicit StackDocking(StackQWidget::Private& d);

    // The floating window, made over the root widget; the column starts in
    // it, hidden.
    void createWindow(QWidget* rootWidget);
    void placeColumnInWindow();
    // The column's event filter sees the window's activation from now on.
    void watchWindow();
    // Stops watching the window and deletes it.
    void destroyWindow();

    void setDocked(bool docked);
    bool isDocked() const { return m_docked; }
    void setColumnGeometry(const QPoint& position, const QSize& size);
    BBox<2, int> mainWindowBounds() const;
    // The column on screen.
    QRect screenRect() const;
    // A floating column's window follows the column's size hint, unless
    // the user set its height.
    void fitWindowToColumn();

    // Compared as a plain object: the window may be in its destructor.
    bool isWindowObject(const QObject* object) const { return object && object == m_windowObject; }
    uiplatform::qt::UIPlatformQWindow* window() const { return m_window.data(); }
    QWidget* rootWidget() const { return m_rootWidget.data(); }

    // The user's size: -1 until the user resizes the column.
    int resizedWidth() const { return m_resizedWidth; }
    int resizedHeight() const { return m_resizedHeight; }
    void setResizedSize(const QSize& size);
    bool isHeightUserResized() const { return m_heightUserResized; }
    void setHeightUserResized(bool resized) { m_heightUserResized = resized; }

private:
    StackQWidget::Private& d;
    QPointer<QWidget> m_rootWidget;
    // Owned; guarded because Qt may delete it with a window it was attached to.
    QPointer<uiplatform::qt::UIPlatformQWindow> m_window;
    QObject* m_windowObject = nullptr;
    bool m_docked = false;
    bool m_heightUserResized = false;
    int m_resizedWidth = -1;
    int m_resizedHeight = -1;
};

} // namespace kvon
