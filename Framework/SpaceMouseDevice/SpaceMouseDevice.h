#pragma once

// A six-axis 3-D mouse driving the 3-D view. On Linux the device is read
// through the spacenav daemon's client library: without a running daemon
// there is no device (isDevicePresent says so once in the log) and nothing
// is faked. Motion reports become motion events scaled by the speed level
// and the time since the last pass; buttons become key codes; a context
// menu sets speed, navigation mode, rotation and pan/zoom.
//
// Main thread only.

#include <Framework/Tools/I3DEventHandler.h>

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QSocketNotifier;
class QWidget;

namespace kvon {

// Not persisted: every device object starts with the defaults.
struct SpaceMouseParameters {
    bool panZoomEnabled = true;
    bool rotationEnabled = true;
    int speedLevel = 2;     // 0 to 4
    int navigationMode = 1; // 0 object mode, 1 camera mode
};

// The motion pass, apart from the device: axis states per device, their
// countdown, scaling and camera-mode negation.
class SpaceMouseMotion {
public:
    struct Axes {
        int countdown = 0;
        bool newData = false;
        float values[6] = {0, 0, 0, 0, 0, 0};
    };

    // Stores a report's six values (translation, then rotation) for a device.
    void report(std::intptr_t device, const float values[6]);
    // One pass: at most one event per device, in ascending device order.
    // `intervalMs` is the time since the previous pass; without an active
    // window every device sends a last zero event.
    std::vector<I3DEventHandler::SpaceMouseEvent> pass(const SpaceMouseParameters& parameters,
                                                       unsigned intervalMs, bool activeWindow);
    const std::map<std::intptr_t, Axes>& devices() const { return m_devices; }

private:
    std::map<std::intptr_t, Axes> m_devices;
};

class SpaceMouseDevice : public QObject {
    Q_OBJECT
public:
    // Whether a daemon answers and reports a device. Logs once per process
    // when there is none.
    static bool isDevicePresent();

    SpaceMouseDevice(QWidget* parent, I3DEventHandler* handler);
    ~SpaceMouseDevice() override;

    const SpaceMouseParameters& parameters() const { return m_parameters; }
    QMenu* menu() const { return m_menu; }
    // Key code of button `button` (1 to 32) for a product id; 0 sends nothing.
    static int keyCode(int productId, int button);

    virtual void onMotion(const I3DEventHandler::SpaceMouseEvent& event);
    virtual void onKeyDown(int virtualKeyCode);
    virtual void onKeyUp(int virtualKeyCode);
    virtual void onFit();

Q_SIGNALS:
    void fit();
    void spaceMouseKeyDown(int virtualKeyCode);
    void spaceMouseKeyUp(int virtualKeyCode);

public Q_SLOTS:
    void onMenuSpeedChanged(QAction* action);
    void onMenuIsRotateChanged(bool state);
    void onMenuIsPanZoomChanged(bool state);
    void onNavigationModeChanged(QAction* action);

private:
    void readEvents();
    void motionPass();

    QPointer<QWidget> m_parent;
    I3DEventHandler* m_handler = nullptr;
    QMenu* m_menu = nullptr;
    QSocketNotifier* m_notifier = nullptr;
    bool m_connected = false;
    SpaceMouseParameters m_parameters;
    SpaceMouseMotion m_motion;
    std::int64_t m_lastPassMs = 0;
    std::uint32_t m_buttons = 0;
};

} // namespace kvon
