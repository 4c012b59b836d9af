#pragma once

// Snaps floating panel windows together into vertical groups (mini stacks)
// outside the stack. While a panel is dragged by its title bar it shows a
// feedback bar along the edge of the panel it would join; on release the
// panel joins that panel's group. Members stay edge to edge: moving one
// restacks the others, activating one raises all, a member that leaves
// closes its gap. The same feedback bar marks the insertion point while a
// panel is dragged over the stack.
//
// One per application (a child of the application object); driven by the
// panel widgets on the GUI thread. A window is forgotten when it is destroyed.

#include <QMetaObject>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <map>
#include <memory>
#include <set>

class QWidget;

namespace kvon {
namespace uiplatform {

namespace qt {
class UIPlatformQWindow;
}

namespace stack {

class MiniStack;

class UStaq : public QObject {
public:
    // Made on first use.
    static UStaq* Instance();
    ~UStaq() override;

    UStaq(const UStaq&) = delete;
    UStaq& operator=(const UStaq&) = delete;

    // All take the floating panel's window.
    void trackPanel(QWidget* window);
    // Takes the window out of its group; it stays tracked. True when it was
    // in a group.
    bool untrackPanel(QWidget* window);
    // untrackPanel, then drops the window altogether.
    void forgetPanel(QWidget* window);
    // The window's next move is one UStaq made itself.
    void ignoreNextMove(QWidget* window);
    // The window was moved or resized.
    void panelMoved(QWidget* window);
    void raiseGroup(QWidget* window);
    void clearSnapTarget(QWidget* window);
    // A title-bar drag is about to move the window to `topLeft`.
    void panelDragMoved(QWidget* window, const QPoint& topLeft);
    void panelDropped(QWidget* window);
    // `below` 1 attaches the panel below the target, 0 above it.
    bool attachPanel(QWidget* panel, QWidget* target, int below);

    // A valid rectangle shows the feedback bar there; an invalid one hides it.
    void setFeedbackRect(const QRect& rect);
    void hideFeedback();
    bool isFeedbackShown() const;

private:
    friend class MiniStack;

    struct Entry {
        std::shared_ptr<MiniStack> group;
        QMetaObject::Connection destroyed;
    };

    UStaq();

    void onPanelDestroyed(QObject* object);
    // Shows or hides the bar later, on the main thread.
    void postFeedbackVisibility();
    std::shared_ptr<MiniStack> groupOf(QWidget* window) const;
    // Tells the panel widget inside `window` its place in a group.
    static void NotifyGroupState(QWidget* window, bool inGroup, bool first, bool last);

    std::map<QWidget*, Entry> m_trackedPanels;
    std::set<QWidget*> m_ignoredMoves;
    bool m_feedbackShown = false;
    QPointer<qt::UIPlatformQWindow> m_feedbackWindow;
    QPointer<QWidget> m_snapTarget;
    int m_attachBelow = 0;
};

} // namespace stack
} // namespace uiplatform
} // namespace kvon
