#pragma once

// The camera-navigation manager of one 3-D view: the single object through
// which the view uses the navigation library. It creates and owns the
// view's camera operations, navigation cube and view manager, and, unless
// "Gyrant/NavigationBar/disable" (default true) says otherwise, the
// navigation bar with the wheel it shows; it turns the
// view's Qt input into the core's conventions (y up from the bottom, the
// core's key codes, the pointer wrapped at the view's edges while a drag
// runs), draws the navigation widgets after the world, keeps the cube's
// settings, shows the widgets' tooltips and offers a few animated camera
// moves.
//
// Every call that reaches the core does nothing before startUp and after
// shutDown (event handlers then answer false). Main thread only.

#include <QObject>
#include <QPoint>
#include <QString>

#include <GyrantUI/GyrantOriv/Core/CameraParameters.h>

class QHelpEvent;
class QKeyEvent;
class QMainWindow;
class QMouseEvent;
class QSettings;
class QWheelEvent;
class QWidget;

namespace Gyrant {
class BrivoRenderer;
class CameraOperations;
class Nadrix;
class NavigationBar;
class Renderer;
class Storyboard;
class Tillora;
class ViewManager;
} // namespace Gyrant

namespace kvon {

class KvonNadrixObserver;
class KvonNavigationBarObserver;
class KvonToolTipContent;
class LocalCS;

class KvonGyrantManager : public QObject {
    Q_OBJECT

public:
    KvonGyrantManager(QWidget* view, QMainWindow* mainWindow, QObject* parent = nullptr);
    ~KvonGyrantManager() override;

    // False when already started. Without settings the manager makes its
    // own store. With `persistSettings`, shutDown writes the settings back.
    bool startUp(Gyrant::Renderer* renderer, bool persistSettings, QSettings* settings);
    void shutDown();
    bool isStarted() const { return m_started; }

    // Reads a legacy "Pelmara.xml" file into the storyboard (normally a new,
    // empty one). Needs no manager instance; never throws. False, with the
    // reason logged, when the file cannot be read.
    static bool ReadPelmaraState(const QString& path, Gyrant::Storyboard* storyboard);

    // Input; true when the navigation UI used the event (the view then
    // leaves it alone).
    bool mouseMoveEvent(QMouseEvent* event);
    bool mousePressEvent(QMouseEvent* event);
    bool mouseReleaseEvent(QMouseEvent* event);
    bool mouseDoubleClickEvent(QMouseEvent* event);
    bool wheelEvent(QWheelEvent* event);
    bool keyPressEvent(QKeyEvent* event);
    bool keyReleaseEvent(QKeyEvent* event);
    // Shows the rich or plain tooltip under the pointer, or hides both;
    // false only for a null event.
    bool toolTipEvent(QHelpEvent* event);

    // Looks at `point` from a tenth of its distance, along the hint's
    // heading (zero: from where the eye is); starts after the current event.
    void flyTo(const double point[3], const double hint[3]);
    // An animated move to that camera (0.5 s).
    void flyToLocation(const double eye[3], const double target[3], const double up[3]);
    // An animated move by an offset in the camera's frame.
    void panZoomTo(float right, float forward, float up);

    // Render hooks of the view.
    void beforeRenderWorld(double time);
    void afterRenderWorld(bool hidden);
    void onResetTargets(int width, int height);
    void reserveScreenSpaceOnTop(bool reserve);
    void adjustScreenOffsets(int horizontal, int vertical);
    // The core's up and front axes follow the local z and y axes.
    void updateLocalAxes(const LocalCS& local);
    // A point of the view, moved to on screen.
    void setCursorPosition(const QPoint& point);

    // Only menu 4, the cube's, is served, and only while the view is shown.
    bool showContextMenu(Gyrant::MenuID menu);
    bool isNavigationBarVisible() const;

    void triggerSetCurrentViewAsHome(const Gyrant::CameraParameters& camera);
    void triggerResetHome();

    // A scene box that replaces the renderer's world extent.
    void setGlobalBoundsOverride(const float minimum[3], const float maximum[3]);
    void clearGlobalBoundsOverride();
    bool globalBoundsOverride(float minimum[3], float maximum[3]) const;

    // The rich tooltip of a "#KEY" text; null for other texts or a key
    // without text.
    KvonToolTipContent* loadToolTipContent(const QString& text);

    QWidget* view() const { return m_view; }
    Gyrant::ViewManager* viewManager() const { return m_viewManager; }
    Gyrant::CameraOperations* cameraOperations() const { return m_cameraOperations; }
    Gyrant::BrivoRenderer* renderer() const { return m_renderer; }
    Gyrant::Nadrix* nadrix() const { return m_nadrix; }
    // Null while the bar is disabled.
    Gyrant::NavigationBar* navigationBarWidget() const { return m_navigationBar; }
    Gyrant::Tillora* tillora() const { return m_tillora; }
    KvonNavigationBarObserver* navigationBarObserver() const { return m_navigationBarObserver; }
    bool isPersistSettingsEnabled() const { return m_persistSettings; }
    QSettings* settings() const { return m_settings; }

Q_SIGNALS:
    void setCurrentViewAsHome(const Gyrant::CameraParameters& cameraParams);
    void resetHome();

public Q_SLOTS:
    void navigationBar();
    void nadrixProperties();
    void beginFlyTo();

protected:
    bool initialize(Gyrant::Renderer* renderer);
    bool postInitialize();

private:
    QPoint wrapCursor(const QPoint& position);
    QRect onscreenRect() const;
    // (x, height - y - 1): the core counts from the bottom.
    QPoint toCore(const QPoint& position) const;
    // Pan, zoom, window zoom, orbit, constrained orbit, look-at and centre.
    void registerNavigationTools();
    void readNadrixSettings();
    void writeNadrixSettings();
    bool sendButton(Qt::MouseButton button, bool down, const QPoint& corePosition);

    QWidget* m_view;
    bool m_started = false;
    bool m_persistSettings = false;
    QSettings* m_settings = nullptr;
    bool m_boundsOverrideSet = false;
    float m_boundsMin[3];
    float m_boundsMax[3];
    Gyrant::CameraOperations* m_cameraOperations = nullptr;
    KvonNavigationBarObserver* m_navigationBarObserver = nullptr;
    Gyrant::BrivoRenderer* m_renderer = nullptr;
    Gyrant::NavigationBar* m_navigationBar = nullptr;
    Gyrant::Tillora* m_tillora = nullptr;
    Gyrant::Nadrix* m_nadrix = nullptr;
    KvonNadrixObserver* m_nadrixObserver = nullptr;
    Gyrant::ViewManager* m_viewManager = nullptr;
    bool m_wrap = false;
    QPoint m_wrapOffset;
    KvonToolTipContent* m_toolTipContent = nullptr;
    QString m_toolTipKey;
    double m_flyPoint[3] = {0, 0, 0};
    double m_flyHint[3] = {0, 0, 0};
};

} // namespace kvon
