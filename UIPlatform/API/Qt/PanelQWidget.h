#pragma once

// The Qt widget of a panel: a title bar (title, collapse, enable and close
// buttons, a row of extra items), the column of sections and a bottom cap.
// It floats in a frameless window of its own until the stack hosts it; the
// user moves that window by dragging the title bar. Everything it reports
// goes out through the notifications below; the panel implementation turns
// them into property changes. The modal dialogs use it as their frame.

#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Vec.h>
#include <signals.h>

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <string>

class QFrame;
class QHBoxLayout;
class QLayout;
class QPushButton;
class QVBoxLayout;

namespace kvon {

namespace uiplatform::qt {
class QElideLabel;
class UIPlatformQWindow;
}
namespace uiplatform::widget {
class Widget;
}

class SectionQWidget;

class PanelQWidget : public QWidget {
    Q_OBJECT

public:
    explicit PanelQWidget(bool translucentWindow = true);
    ~PanelQWidget() override;

    // The panel's own top-level window.
    uiplatform::qt::UIPlatformQWindow* panelWindow() const;
    // In its own window (not hosted by the stack or another widget).
    bool isFloating() const;

    void setTitle(const std::string& title);
    std::string getTitle() const;
    // A panel set into a dock: the dock's own title bar names and closes it.
    void hideTitleRow();

    // Showing one of the three title-bar buttons hides the other two.
    void enableCloseButton(bool enable);
    void enableCollapseButton(bool enable);
    void enableEnableButton(bool enable);
    // Whether the button is visible on screen: false while the panel is not shown.
    bool isCloseButtonEnabled() const;
    bool isCollapseButtonEnabled() const;
    bool isEnableButtonEnabled() const;

    bool isEnableButtonChecked() const;
    // Without a notification: enableButtonClicked reports user clicks only.
    void setEnableButtonChecked(bool checked);

    void enableMoving(bool enable);
    bool isMovingEnabled() const;

    // Keeps only the title bar while collapsed.
    void setCollapsed(bool collapsed);
    bool isCollapsed() const;

    void setBottomCapVisible(bool visible);
    bool getBottomCapVisible() const;

    // "m_ChildrenVerticalLayout": the sections, or a dialog's content.
    QVBoxLayout* getChildrenVerticalLayout() const;
    QHBoxLayout* getTopCapChildrenLayout() const;
    QHBoxLayout* getBottomCapChildrenLayout() const;

    // Whether `section` is the last item of the sections' layout; never while
    // another panel follows this one in its stack.
    bool isLastSection(const SectionQWidget* section) const;

    bool isBeingDragged() const;
    // Where the title bar is held, in the widget's coordinates.
    QPoint getOffset() const;

    // The stack passes (true, false, false, false) when it takes the panel
    // and (false, false, true, true) when it gives it back; the floating-panel
    // manager passes (in group, true, first, last) for the panels it groups.
    void notifyStackStateChanged(bool inStack, bool inMiniStack, bool first, bool last);

    // Glues the panel to the right edge of `target` (the application's view);
    // an empty target changes nothing.
    void setDockable(std::shared_ptr<uiplatform::widget::Widget> target);
    // The rectangle `widget` takes when docked: inside the right edge of the
    // dock target, as tall as it.
    QRect dockGeometry(const QWidget* widget) const;
    bool getDockedPosition(Vec<2, int>& position) const;
    // The dock window's geometry (the main window without one); the empty box
    // when there is no such window.
    BBox<2, int> getParentBounds() const;

    void setVisible(bool visible) override;

    // Place in a stack changed: in stack, in mini stack, first, last.
    signals::signal<void(bool, bool, bool, bool)> stackStateChanged;
    // The collapse button was clicked: the requested collapsed state.
    signals::signal<void(bool)> collapseRequested;
    signals::signal<void()> dragStarted;
    // Global cursor position at the release.
    signals::signal<void(const QPoint&)> dragEnded;
    signals::signal<void()> windowDeactivated;
    signals::signal<void()> closing;
    signals::signal<void()> enterPressed;
    signals::signal<void()> escapePressed;
    // Before the widget's visibility changes; a subscriber refuses by setting
    // the flag (which may be null).
    signals::signal<void(bool, bool*)> visibilityRequested;
    // Checked state after a user click.
    signals::signal<void(bool)> enableButtonClicked;
    signals::signal<void()> dockTargetGeometryChanged;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    enum class Gesture { Idle, Pressed, Dragging };

    void buildForm();
    void connectWindow();
    void onCloseButtonClicked();
    void onCollapseButtonClicked();
    void onHoldTimeout();
    void setLayoutVisibility(QLayout* layout, bool visible, QWidget* leftOut);
    void showOnlyTitleButton(QPushButton* shown, bool enable);
    void updateTitleBarCursor();
    void beginDrag();
    QWidget* dockWindow() const;

    // The form; the widget owns it through Qt parentage.
    QFrame* m_topCap = nullptr;
    uiplatform::qt::QElideLabel* m_title = nullptr;
    QPushButton* m_collapseButton = nullptr;
    QPushButton* m_enableButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    QHBoxLayout* m_topCapChildrenLayout = nullptr;
    QVBoxLayout* m_childrenLayout = nullptr;
    QFrame* m_bottomCap = nullptr;
    QHBoxLayout* m_bottomCapChildrenLayout = nullptr;

    bool m_hasDockTarget = false;
    std::shared_ptr<uiplatform::widget::Widget> m_dockTarget;
    QPointer<QWidget> m_dockWindow;
    QPoint m_grabOffset;
    QTimer m_holdTimer;
    signals::connections m_windowSubscriptions;
    Gesture m_gesture = Gesture::Idle;
    bool m_hideLastSection = false;
    bool m_collapsed = false;
    bool m_bottomCapVisible = false;
    bool m_movingEnabled = true;
    // Owned; guarded because Qt may delete it with a window it is attached to.
    QPointer<uiplatform::qt::UIPlatformQWindow> m_window;
    bool m_destroying = false;
};

} // namespace kvon
