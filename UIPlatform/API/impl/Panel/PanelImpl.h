#pragma once

// Qt side of a panel: the panel widget with its window and its two cap rows.
// It turns what the user does to the widget (close, collapse, drag, keys,
// the window shown or hidden) into property changes of the panel or into
// the notifications below, and decides when the bottom cap shows.

#include <UIPlatform/API/ContainerWidgetImpl.h>
#include <UIPlatform/API/Qt/KeepAlive.h>

#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Vec.h>
#include <signals.h>

#include <QPoint>

#include <memory>
#include <string>

namespace kvon {

namespace uiplatform::panel {
class Panel;
class Row;
}
namespace uiplatform::service {
class IUIStateChangeResponder;
}
namespace uiplatform::qt {
class UIPlatformQWindow;
}

class PanelQWidget;

class PanelImpl : public ContainerWidgetImpl {
public:
    // Read and written by the panel alone (its placement record).
    struct PreviousStates {
        bool previousEnabled = false;
        bool previousCollapsed = false;
        bool previousInStack = false;
        bool previousMovingEnabled = false;
        BBox<2, int> previousBounds;
        bool previousStatesStored = false;
    };

    PanelImpl(const std::wstring& styleSheetFileName, const std::wstring& configStyleSheetFileName,
              bool translucentWindow);
    ~PanelImpl() override;

    QWidget* getQWidget() const override;
    void show() override;
    void hide() override;
    void setPosition(const Vec<2, int>& position) override;
    QLayout* getLayout() const override;
    void onMarkerChanged(int marker) override;
    void onChildAdded(const WidgetPtr& child) override;
    void onChildLayoutChanged() override;
    virtual void setUIStateChangeResponder(std::shared_ptr<uiplatform::service::IUIStateChangeResponder> responder);

    PanelQWidget* getPanelQWidget() const;

    void enableCloseButton(bool enable);
    void enableCollapseButton(bool enable);
    void enableEnableButton(bool enable);
    void enableMoving(bool enable);
    bool isEnableButtonChecked() const;
    void setEnableButtonChecked(bool checked);
    bool isMovingEnabled() const;
    bool isBeingDragged() const;
    // Where the title bar is held while dragging.
    Vec<2, int> getOffset() const;
    void setTitle(const std::string& title);
    bool getDockedPosition(Vec<2, int>& position) const;
    BBox<2, int> getParentBounds() const;

    void setCollapsed(bool collapsed);
    const std::shared_ptr<uiplatform::panel::Row>& getTopCapRow() const { return m_topCapRow; }
    const std::shared_ptr<uiplatform::panel::Row>& getBottomCap() const { return m_bottomCapRow; }
    bool getBottomCapNeeded() const;
    bool isStackable() const { return m_stackable; }
    void setStackable(bool stackable) { m_stackable = stackable; }
    // The next show first puts the window at its default place.
    void setPlaceOnFirstShow(bool place) { m_placeOnFirstShow = place; }
    bool placeOnFirstShow() const { return m_placeOnFirstShow; }
    void setPositionSize(int x, int y, int width, int height, bool fixedWidth, bool fixedHeight);
    void setShowWithoutActivating(bool withoutActivating);
    bool showWithoutActivating() const;
    // Docks the panel widget to the panel monitor's current view, if any.
    void dockToCurrentView();
    void reportDockedBounds(const BBox<2, int>& bounds);

    PreviousStates previousStates;

    signals::signal<void()> windowDeactivated;
    signals::signal<void()> closing;
    signals::signal<void()> enterPressed;
    signals::signal<void()> escapePressed;
    signals::signal<void(bool)> enableButtonClicked;
    signals::signal<void()> dragStarted;
    signals::signal<void(const Vec<2, int>&)> dragEnded;
    signals::signal<void(const Vec<2, int>&, const Vec<2, int>&)> windowMoved;
    signals::signal<void()> dockTargetGeometryChanged;

protected:
    void updateUI() override;

private:
    void connectPanelWidget();
    // The owning panel when drags go to the stack; null otherwise.
    uiplatform::panel::Panel* stackablePanel() const;
    void onVisibilityRequested(bool visible, bool* refused);
    void onStackStateChanged(bool inStack, bool inMiniStack, bool first, bool last);
    void updateCaps();
    bool computeBottomCapVisible() const;
    // Opens the window beside m_openingAnchor, inside the main window when it fits.
    void placeBesideOpening(uiplatform::qt::UIPlatformQWindow* window);
    void onWindowResized();

    uiplatform::qt::KeepAlive m_widget;
    signals::connections m_widgetSubscriptions;
    bool m_inVisibilityChange = false;
    std::shared_ptr<uiplatform::panel::Row> m_topCapRow;
    std::shared_ptr<uiplatform::panel::Row> m_bottomCapRow;
    bool m_bottomCapVisible = false;
    bool m_notLastInStack = false;
    bool m_placeOnFirstShow = true;
    // The command's box it opened beside, and where it was put: it follows
    // its own growth there until the user moves it.
    BBox<2, int> m_openingAnchor;
    QPoint m_openedAt;
    bool m_followOpening = false;
    bool m_stackable = false;
    std::shared_ptr<uiplatform::service::IUIStateChangeResponder> m_responder;
};

} // namespace kvon
