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
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <string>

class QFrame;
class QLineEdit;
class QPropertyAnimation;
class QPushButton;
class QVBoxLayout;
class StackQScrollArea;

namespace kvon {

namespace uiplatform::qt {
class EditableTextQWidget;
class UIPlatformQWindow;
}
namespace uiplatform::widget {
class Widget;
}

class NavigateBarWidgetImp;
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
    int getResizedWidth() const { return m_resizedWidth; }
    int getResizedHeight() const { return m_resizedHeight; }

    void panelDraggingStarted();
    void panelDraggingEnded();
    bool isPanelDragging() const { return m_panelDragging; }

    // Auto-hide: the strip that stands in for the hidden, docked column.
    StackHoverAreaQWidget* hoverStrip() const;
    bool isHoverAreaVisible() const;
    // Screen coordinates; the empty box without a strip.
    BBox<2, int> getHoverAreaBounds() const;

    uiplatform::qt::UIPlatformQWindow* floatingWindow() const;
    QWidget* hubArea() const;

    int animationDuration() const { return m_animationDuration; }
    void setAnimationDuration(int duration);
    bool isAnimationEnabled() const { return m_animationEnabled; }
    // Switching it off during a slide finishes the slide at once.
    void setAnimationEnabled(bool enabled);
    bool isAnimating() const { return m_animating; }
    uint slideInDelay() const { return static_cast<uint>(m_slideInDelay); }
    void setSlideInDelay(uint delay) { m_slideInDelay = static_cast<int>(delay); }
    uint slideOutDelay() const { return static_cast<uint>(m_slideOutDelay); }
    void setSlideOutDelay(uint delay) { m_slideOutDelay = static_cast<int>(delay); }
    uint slidePos() const { return static_cast<uint>(m_slidePos); }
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
    enum ResizeMode {
        None = 0, Moving = 1, Left = 2, Right = 3, Top = 4, Bottom = 5,
        TopLeft = 6, TopRight = 7, BottomLeft = 8, BottomRight = 9
    };
    enum HitFlag { HitLeft = 1, HitRight = 2, HitTop = 4, HitBottom = 8, HitHeader = 16, HitScrollBar = 32 };

    void buildForm();
    void applyTexts();
    void refreshAutohideToolTip();
    void refreshManageButtonToolTip();
    void refreshAssetNameToolTip();
    void onAutohideButtonToggled(bool checked);
    void makeVisible(bool visible);
    void slide(bool show, bool strip);
    void onAnimationFinished();
    void reveal();
    void conceal();
    void onTimeout();
    void setStripVisible(bool visible);
    bool pointerOnStrip() const;
    bool focusInside() const;
    int hitTest(const QPoint& point) const;
    bool handlePress(const QPoint& global, Qt::MouseButton button);
    void handleMove(const QPoint& global, Qt::MouseButtons buttons);
    bool handleRelease(const QPoint& global, Qt::MouseButton button);
    void setOverrideCursor(Qt::CursorShape shape);
    void dropOverrideCursor();
    void installAppFilter(bool onApplication);
    QRect screenRect() const;

    // The form; owned through Qt parentage.
    QFrame* m_background = nullptr;
    QWidget* m_header = nullptr;
    QLineEdit* m_lineEditAssetType = nullptr;
    QPushButton* m_stackManageButton = nullptr;
    QPushButton* m_stackAutoHideButton = nullptr;
    uiplatform::qt::EditableTextQWidget* m_lineEditAssetName = nullptr;
    NavigateBarWidgetImp* m_breadCrumbs = nullptr;
    StackQScrollArea* m_scrollArea = nullptr;
    QWidget* m_contents = nullptr;
    QVBoxLayout* m_panelLayout = nullptr;
    QFrame* m_bottomManageArea = nullptr;
    QPushButton* m_manageModeResetButton = nullptr;
    QPushButton* m_manageModeSaveButton = nullptr;
    QPushButton* m_manageModeCancelButton = nullptr;
    QWidget* m_analysisHub = nullptr;

    int m_resizeMode = None;
    QPoint m_pressOffset;
    QRect m_pressRect;
    bool m_docked = false;
    bool m_mouseInside = false;
    bool m_panelDragging = false;
    bool m_requestedVisible = false;
    bool m_revealed = false;
    bool m_appFilterInstalled = false;
    std::shared_ptr<uiplatform::widget::Widget> m_root;
    QPointer<QWidget> m_rootWidget;
    bool m_overrideCursor = false;
    bool m_autohide = false;
    bool m_animationEnabled = false;
    QTimer m_timer;
    bool m_pendingSlideIn = false;
    bool m_animating = false;
    // Owned through Qt parentage; animates "slidePos".
    QPropertyAnimation* m_animation = nullptr;
    // Its Qt parent is the root widget, which may go first.
    QPointer<StackHoverAreaQWidget> m_hoverStrip;
    int m_animationDuration = 175;
    int m_slideInDelay = 125;
    int m_slideOutDelay = 600;
    int m_resizedWidth = -1;
    int m_resizedHeight = -1;
    bool m_heightUserResized = false;
    bool m_manageButtonEnabled = true;
    bool m_autohideButtonEnabled = true;
    std::string m_manageButtonToolTip;
    int m_slidePos = 0;
    // Owned; guarded because Qt may delete it with a window it was attached to.
    QPointer<uiplatform::qt::UIPlatformQWindow> m_window;
    QObject* m_windowObject = nullptr;
};

} // namespace kvon
