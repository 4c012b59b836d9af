#pragma once

// The stack column: a header (asset type, manage and auto-hide buttons,
// asset name, breadcrumb area), the scroll area with the docked panels, the
// manage area (Reset, Save, Cancel), a filler and the hub area. It sits in
// the layout of the stack's root widget or floats in a frameless tool window
// of its own; the user moves it by its header and resizes it by its edges
// (a docked column only by its left edge). Everything the user does goes out
// through the notifications below; StackImpl turns them into stack events.

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Math/BBox.h>
#include <signals.h>

#include <QPoint>
#include <QWidget>

#include <memory>
#include <string>

namespace kvon {

namespace uiplatform::qt {
class UIPlatformQWindow;
}
namespace uiplatform::widget {
class Widget;
}

class StackHoverAreaQWidget;

class StackQWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int animationDuration READ animationDuration WRITE setAnimationDuration)
    Q_PROPERTY(bool animationEnabled READ isAnimationEnabled WRITE setAnimationEnabled)
    Q_PROPERTY(uint slideInDelay READ slideInDelay WRITE setSlideInDelay)
    Q_PROPERTY(uint slideOutDelay READ slideOutDelay WRITE setSlideOutDelay)
    Q_PROPERTY(uint slidePos READ slidePos WRITE setSlidePos)
    Q_PROPERTY(bool docked READ isDocked WRITE setDocked)

public:
    // The parts of the column (header, panel area, manage area, hub,
    // docking, moving and resizing, auto-hide); see StackQWidgetPrivate.h.
    class Private;

    // Built over the root widget's Qt widget; without a root the column and
    // its window have no parent. The column starts floating and hidden.
    explicit StackQWidget(std::shared_ptr<uiplatform::widget::Widget> root);
    ~StackQWidget() override;

    // The panel layout, in stack order. An inserted widget is left hidden:
    // its panel shows it.
    void insertPanelWidget(int index, QWidget* widget);
    // Out of the layout and without a parent; false when it was not there.
    bool removePanelWidget(QWidget* widget);
    void swapPanelWidgets(int i, int j);
    int panelWidgetCount() const;
    QWidget* panelWidgetAt(int index) const;

    void setAssetType(const std::string& text);
    std::string getAssetType() const;
    // A text shows as the editable name; an array (several assets) shows
    // "Various names" with nothing to edit.
    void setAssetName(const kvon::Dom& value);
    std::string getAssetNameText() const;
    void setAssetNameEditable(bool editable);
    bool isAssetNameEditable() const;
    // The breadcrumb bar's items and its two-key selection.
    void setNavigationItems(const kvon::Dom& items);
    void setNavigationSelection(const kvon::Dom& selection);

    void setManageButtonChecked(bool checked);
    bool isManageButtonChecked() const;
    void setManageButtonEnabled(bool enabled);
    bool isManageButtonEnabled() const;
    // Shown only while the button is enabled.
    void setManageButtonToolTip(const std::string& text);
    BBox<2, int> getManageButtonBounds() const;

    // The state as the stack sets it; no notification.
    void setAutohide(bool autohide);
    bool isAutohide() const;
    void setAutohideButtonEnabled(bool enabled);
    bool isAutohideButtonEnabled() const;

    void setBottomManageAreaVisible(bool visible);
    bool isBottomManageAreaVisible() const;
    void setManageModeSaveButtonEnabled(bool enabled);
    void setManageModeResetButtonEnabled(bool enabled);

    void setDocked(bool docked);
    bool isDocked() const;
    // Forgets the user's height, then enables or disables the column.
    void setColumnEnabled(bool enabled);
    // The column at `size`, its floating window at `position`.
    void setColumnGeometry(const QPoint& position, const QSize& size);
    // The top-level window the floating column belongs to; the empty box
    // without one.
    BBox<2, int> getMainWindowBounds() const;
    int getResizedWidth() const;
    int getResizedHeight() const;

    void panelDraggingStarted();
    void panelDraggingEnded();
    bool isPanelDragging() const;

    // Auto-hide: the strip that stands in for the hidden, docked column.
    StackHoverAreaQWidget* hoverStrip() const;
    bool isHoverAreaVisible() const;
    // Screen coordinates; the empty box without a strip.
    BBox<2, int> getHoverAreaBounds() const;

    uiplatform::qt::UIPlatformQWindow* floatingWindow() const;
    QWidget* hubArea() const;

    int animationDuration() const;
    void setAnimationDuration(int duration);
    bool isAnimationEnabled() const;
    // Switching it off during a slide finishes the slide at once.
    void setAnimationEnabled(bool enabled);
    bool isAnimating() const;
    uint slideInDelay() const;
    void setSlideInDelay(uint delay);
    uint slideOutDelay() const;
    void setSlideOutDelay(uint delay);
    uint slidePos() const;
    void setSlidePos(uint position);

    void setVisible(bool visible) override;
    QSize sizeHint() const override;

    // The user dropped the column after moving it: its new top-left on screen.
    signals::signal<void(const QPoint&)> moveFinished;
    // A resize along one edge ended.
    signals::signal<void()> geometryChanged;
    signals::signal<void(const std::string&)> navigationItemSelected;
    signals::signal<void(bool)> manageButtonToggled;
    // After the column stored the new state and refreshed the tool tip.
    signals::signal<void(bool)> autoHideButtonToggled;
    // Before the column (docked) or its window (floating) is shown or
    // hidden; a handler refuses by setting the flag.
    signals::signal<void(bool, bool*)> visibilityChanging;
    signals::signal<void(bool)> activeChanged;
    signals::signal<void()> manageModeCancelClicked;
    signals::signal<void()> manageModeSaveClicked;
    signals::signal<void()> manageModeResetClicked;

Q_SIGNALS:
    void assetNameEdited(std::string name);

protected Q_SLOTS:
    void onApplicationStateChanged(Qt::ApplicationState state);
    void onFocusChanged(QWidget* oldWidget, QWidget* newWidget);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<Private> d;
};

} // namespace kvon
