/*
 * Declares the popup together with the two Qt helpers it relies on: a layout that places the
 * anchor arrow and a scroll area that sizes itself to its rows. The anchor's position and side are
 * stored in the layout alone, and the popup reads them from there. Owners fill the child and cap
 * layouts through the accessors, then call adjustToContents to fit the window, and listen to the
 * three signals for lost focus, scroll range and dragged height.
 */
#pragma once

// The drop-down popup window: the anchor arrow, the top cap, the scrolling
// list, the bottom cap with the resize grip; its fading, its overlay over
// the anchor box and its closing rules.

#include <UIPlatform/API/Qt/UIPlatformQWindow.h>
#include <UIPlatform/API/impl/Dropdown/Dropdown.h>

#include <Oriv_Platform/Math/BBox.h>

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>

// Pointers to these types are all this header needs, so their full headers stay in the source
// file.
class QFrame;
class QPropertyAnimation;
class QPushButton;
class QTimer;
class QVBoxLayout;

namespace kvon::uiplatform::qt {
class DragHandleQWidget;
}

// The arrow row: places its one button along the popup's edge.
class AnchorQLayout : public QHBoxLayout {
public:
    using AnchorPosition = kvon::uiplatform::dropdown::Dropdown::AnchorPosition;

    AnchorQLayout() = default;

    // The offset counts only for the Custom position; the other positions are worked out from the
    // row's width.
    void setAnchor(AnchorPosition position, int offset);
    AnchorPosition position() const { return m_position; }
    int offset() const { return m_offset; }
    // Only records the side. Moving the row within the popup is done by setAnchorAtBottom of the
    // window, which calls this first.
    void setAtBottom(bool atBottom) { m_atBottom = atBottom; }
    bool atBottom() const { return m_atBottom; }

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    AnchorPosition m_position = AnchorPosition::None;
    int m_offset = 0;
    bool m_atBottom = false;
};

// The list area: as tall as its content up to its maximum, never wider
// than itself.
class DropdownQScrollArea : public QScrollArea {
    Q_OBJECT

public:
    explicit DropdownQScrollArea(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // Keeps the content exactly as wide as the visible part of the list.
    void resizeEvent(QResizeEvent* event) override;
};

namespace kvon {

class DropdownQWidget : public uiplatform::qt::UIPlatformQWindow {
    Q_OBJECT
    Q_PROPERTY(bool closeOnOutsideWheelAction READ closeOnOutsideWheelAction WRITE setCloseOnOutsideWheelAction)

public:
    using AnchorPosition = uiplatform::dropdown::Dropdown::AnchorPosition;

    explicit DropdownQWidget(QWidget* parent);
    ~DropdownQWidget() override;

    // Position None hides the arrow and collapses its row.
    void setAnchor(AnchorPosition position, int offset);
    void setAnchorAtBottom(bool atBottom);
    void updateAnchorStyle();
    QPushButton* anchorButton() const { return m_anchor; }
    // Null when there is no anchor position, unlike anchorButton, which returns the button even
    // while it is hidden.
    QPushButton* activeAnchorButton() const;
    AnchorPosition anchorPosition() const { return m_anchorLayout->position(); }
    bool isAnchorAtBottom() const { return m_anchorLayout->atBottom(); }

    void setAutoFade(bool autoFade);
    bool autoFade() const { return m_autoFade; }
    void setHideOnFocusLoss(bool hide);
    bool hideOnFocusLoss() const { return m_hideOnFocusLoss; }
    void setResizable(bool resizable);
    bool isResizable() const { return m_resizable; }
    void setAnchorRect(const BBox<2, int>& box);
    QRect anchorRect() const { return m_anchorRect; }
    // To be called after rows were added or removed, when the new size is needed at once rather
    // than after the next layout pass.
    void adjustToContents();

    bool closeOnOutsideWheelAction() const { return m_closeOnOutsideWheel; }
    void setCloseOnOutsideWheelAction(bool close) { m_closeOnOutsideWheel = close; }

    QSize sizeHint() const override;

    QVBoxLayout* mainLayout() const { return m_layout; }
    QVBoxLayout* childrenLayout() const { return m_childrenLayout; }
    QHBoxLayout* topCapLayout() const { return m_topCapLayout; }
    QHBoxLayout* bottomCapLayout() const { return m_bottomCapLayout; }
    QFrame* topCapFrame() const { return m_topCap; }
    QFrame* bottomCapFrame() const { return m_bottomCap; }
    DropdownQScrollArea* scrollArea() const { return m_scrollArea; }
    // Can be null once the overlay has been deleted, as the member is a guarded pointer.
    QWidget* overlayWindow() const { return m_overlay; }
    QFrame* overlayFrame() const { return m_overlayFrame; }
    uiplatform::qt::DragHandleQWidget* resizeHandle() const { return m_resizeHandle; }
    bool isCloseTimerActive() const;

    signals::signal<void()> focusLost;
    signals::signal<void()> scrollRangeChanged;
    signals::signal<void(int)> heightDragged;

protected Q_SLOTS:
    // Works only with auto-fade on, and can be undone by cancelClose until the timer runs out.
    void animatedClose();
    void cancelClose();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void onDragStarted(const QPoint& global);
    void onDragMoved(const QPoint& global);
    // Clips the window to what its style paints: the see-through parts of a
    // translucent window (beside the anchor, round corners) are black where
    // no compositing manager runs.
    void updateShape();

    QVBoxLayout* m_layout = nullptr;
    AnchorQLayout* m_anchorLayout = nullptr;
    QPushButton* m_anchor = nullptr;
    QFrame* m_topCap = nullptr;
    QHBoxLayout* m_topCapLayout = nullptr;
    DropdownQScrollArea* m_scrollArea = nullptr;
    QWidget* m_contents = nullptr;
    QVBoxLayout* m_childrenLayout = nullptr;
    QFrame* m_bottomCap = nullptr;
    QHBoxLayout* m_bottomCapLayout = nullptr;
    QFrame* m_resizeWidget = nullptr;
    uiplatform::qt::DragHandleQWidget* m_resizeHandle = nullptr;
    QPropertyAnimation* m_animation = nullptr;
    // True while updateShape is rendering, to keep it from entering itself.
    bool m_shaping = false;
    QTimer* m_closeTimer = nullptr;
    // A top-level window of its own, deleted by the destructor. Test this pointer before using
    // m_overlayFrame, which is its child and is not guarded itself.
    QPointer<QWidget> m_overlay;
    QFrame* m_overlayFrame = nullptr;
    // Milliseconds. The fade-out value also runs the close timer, so the window closes as the fade
    // ends.
    const int m_fadeInDuration = 300;
    const int m_fadeOutDuration = 300;
    const double m_targetOpacity = 1.0;
    bool m_autoFade = false;
    // Must agree with the window type: Popup when true, Tool when false.
    bool m_hideOnFocusLoss = true;
    bool m_resizable = false;
    // Off by default, so wheel events elsewhere do not close the popup until this is set.
    bool m_closeOnOutsideWheel = false;
    // Follows the latest enter or leave event that the application filter saw; while true, wheel
    // events do not close the popup.
    bool m_pointerInside = false;
    bool m_appFilterInstalled = false;
    // Distance from the list's bottom edge to the point where the grip was taken, valid for the
    // current drag.
    int m_dragOffset = 0;
    // In screen coordinates; invalid until set, which means no overlay.
    QRect m_anchorRect;
    signals::connections m_handleSubscriptions;
};

} // namespace kvon
