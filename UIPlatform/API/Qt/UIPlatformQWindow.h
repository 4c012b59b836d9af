#pragma once

// The top-level window under every floating piece of the UI. Its logical
// parent is not its Qt parent: while hidden the window has no Qt parent, and
// while shown it is a child window of its logical parent's top-level window
// (so it stays above that window and goes with it).

#include <UIPlatform/API/Qt/UIPlatformShadedQWidget.h>

#include <signals.h>

#include <QMetaObject>
#include <QPoint>
#include <QPointer>
#include <QSize>

namespace kvon {
namespace uiplatform {
namespace qt {

class UIPlatformQWindow : public UIPlatformShadedQWidget {
    Q_OBJECT

public:
    // keepParentless: the window never gets a Qt parent. parentDirectly: it
    // attaches to the window of `parent` itself instead of the top-level
    // widget FindToplevelWidget finds for it.
    UIPlatformQWindow(QWidget* parent, Qt::WindowFlags flags, bool translucent, bool keepParentless,
                      bool parentDirectly);
    ~UIPlatformQWindow() override;

    // The logical parent; null once it is destroyed.
    QWidget* getParent() const;

    // The widget's top-level window, else the application's first main
    // window, else null.
    static QWidget* FindToplevelWidget(QWidget* widget);

    void setVisible(bool visible) override;

    // Centred over the logical parent's top-level window, or over the
    // primary screen's available area without one.
    virtual QPoint getDefaultPosition();

    // Before every change of visibility; a handler that sets *cancel keeps
    // the window as it is.
    signals::signal<void(bool visible, bool* cancel)> visibilityChanging;
    signals::signal<void(QPoint oldPos, QPoint newPos)> moved;
    signals::signal<void(QSize oldSize, QSize newSize)> resized;
    signals::signal<void()> closed;
    signals::signal<void()> activated;
    signals::signal<void()> deactivated;

protected:
    // The window it was attached to is being destroyed: it becomes
    // parentless and, when it was shown, is shown again elsewhere.
    void parentDestroyed(QObject* object);

    bool event(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The widget to attach to when shown; never one that goes with
    // m_dyingParent.
    QWidget* attachWidget() const;
    void dropParentConnection();

    const bool m_keepParentless;
    const bool m_parentDirectly;
    QPointer<QWidget> m_parent;
    QMetaObject::Connection m_parentConnection;
    // While parentDestroyed runs: the object being destroyed. Its children
    // still exist, but a window attached to it now would die with it.
    QObject* m_dyingParent = nullptr;
};

} // namespace qt
} // namespace uiplatform
} // namespace kvon
