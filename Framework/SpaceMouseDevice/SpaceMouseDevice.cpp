/*
 * Turns the spacenav daemon's motion and button events into calls on a 3-D view's handler. The
 * socket notifier wakes readEvents, which stores motion in SpaceMouseMotion and sends buttons
 * through keyCode to onKeyDown or onKeyUp; motionPass then scales the stored axes and hands the
 * results to onMotion. One daemon connection is shared, so s_spaceMouseCurrent holds the device
 * object that claimed it last, and m_connected tells whether an object still has it. The menu
 * slots only write m_parameters, which the next pass reads.
 */
#include "SpaceMouseDevice.h"

#include <Framework/Widgets/BrivoView.h>
#include <Framework/SpaceMouseDevice/SpaceNavOperations.h>

#include <Oriv_Platform/Files/DynamicLib.h>
#include <Oriv_Platform/Log.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QMenu>
#include <QSocketNotifier>
#include <QWidget>

#include <atomic>
#include <cstdlib>

namespace kvon {

const SpaceNavOperations* SpaceNavOperationsTable()
{
    // Loaded once; a library that cannot be loaded is not tried again.
    static const SpaceNavOperations* const table =
        DynamicLib::LoadTableBeside<SpaceNavOperations>(
            reinterpret_cast<const void*>(&SpaceNavOperationsTable), L"libOriv_SpaceNavClient.so",
            "oriv_spacenav_operations", L"The 3-D mouse (spacenav client)");
    return table;
}

namespace {

// The daemon's client library keeps one connection per process.
SpaceMouseDevice* s_spaceMouseCurrent = nullptr;
std::atomic<bool> s_spaceMouseAbsenceLogged{false};

float spaceMouseSpeedFactor(int level)
{
    // The index is not checked here, so the level must be 0 to 4, as pass ensures. Each step
    // doubles the speed.
    static const float factors[] = {0.25f, 0.5f, 1.0f, 2.0f, 4.0f};
    return factors[level];
}

// Key codes per product; index 0 is never used.
const int kSpaceMouseKeysC625[] = {0, 13, 14, 15, 16, 17, 18, 3, 4, 5, 6, 23, 24, 25, 26, 2, 1, 30, 31, 29, 27};
// Both lists are indexed by the button number counted from 1. The same code sits on different
// buttons: code 1, the menu, is button 16 in the list above and button 12 in this one.
const int kSpaceMouseKeysC627[] = {0, 13, 14, 3, 4, 5, 6, 23, 24, 25, 26, 2, 1, 30, 31, 27};

// Whether the daemon's device is a multi-axis controller of the two makers
// this view drives. A daemon that cannot tell (protocol 0, or a serial
// device without a USB id) is taken at its word.
bool spaceMouseVendorAccepted(const SpaceNavOperations& spnav)
{
    if (spnav.protocol() < 1)
        return true;
    unsigned vendor = 0, product = 0;
    if (spnav.devUsbId(&vendor, &product) != 0 || (vendor == 0 && product == 0))
        return true;
    return vendor == 0x046D || vendor == 0x256F;
}

// The device's light shows that a view listens (on) or no longer does (off).
// Older daemons have no light control; nothing depends on the answer.
void spaceMouseLight(const SpaceNavOperations& spnav, bool on)
{
    if (spnav.protocol() >= 1)
        spnav.setLed(on);
}

} // namespace

// A report replaces the previous one instead of adding to it: 100 and then 90 before a pass leaves
// 90. The countdown restarts at 5, so if no further report comes, the fifth pass from here stops
// the device.
void SpaceMouseMotion::report(std::intptr_t device, const float values[6])
{
    Axes& axes = m_devices[device];
    axes.countdown = 5;
    for (int i = 0; i < 6; ++i)
        axes.values[i] = values[i];
    axes.newData = true;
}

std::vector<I3DEventHandler::SpaceMouseEvent> SpaceMouseMotion::pass(const SpaceMouseParameters& parameters,
                                                                     unsigned intervalMs, bool activeWindow)
{
    std::vector<I3DEventHandler::SpaceMouseEvent> events;
    if (!activeWindow) {
        // A last, zero motion, so the camera does not keep going.
        for (auto& entry : m_devices) {
            for (float& value : entry.second.values)
                value = 0.0f;
            entry.second.newData = true;
        }
    }
    // An unknown level sends nothing, and the entries stay in the map for a later pass.
    if (parameters.speedLevel < 0 || parameters.speedLevel > 4)
        return events;
    // At level 2 an axis value of 350 over 10 ms gives 1.0 * 0.000008 * 350 * 10 = 0.028; camera
    // mode turns that into -0.028.
    const float scale = spaceMouseSpeedFactor(parameters.speedLevel) * 0.000008f;
    const float interval = static_cast<float>(intervalMs);
    for (auto it = m_devices.begin(); it != m_devices.end();) {
        Axes& axes = it->second;
        // The countdown drops on every pass, with or without new data. When it runs out, the
        // zeroed values still go on as one last event, and the entry is then erased.
        if (--axes.countdown <= 0) {
            for (float& value : axes.values)
                value = 0.0f;
            axes.newData = false;
        } else if (!axes.newData) {
            ++it;
            continue;
        } else {
            axes.newData = false;
        }
        I3DEventHandler::SpaceMouseEvent event;
        for (int i = 0; i < 6; ++i) {
            // Axes 0 to 2 are translation, 3 to 5 rotation. Switching a group off leaves its
            // values unset, but the event is still sent.
            const bool enabled = i < 3 ? parameters.panZoomEnabled : parameters.rotationEnabled;
            if (enabled)
                event.values[i] = static_cast<double>(scale * axes.values[i] * interval);
        }
        // Judged on the raw axis values, not on the event, so a device moving only in a
        // switched-off group keeps its entry.
        bool allZero = true;
        for (const float value : axes.values)
            allZero = allZero && value == 0.0f;
        if (parameters.navigationMode == 1)
            for (double& value : event.values)
                value = -value;
        events.push_back(event);
        it = allZero ? m_devices.erase(it) : std::next(it);
    }
    return events;
}

bool SpaceMouseDevice::isDevicePresent()
{
    // A probe ends with close, which would cut off the connected device, so that device answers
    // without one.
    if (s_spaceMouseCurrent && s_spaceMouseCurrent->m_connected)
        return true;
    bool present = false;
    const SpaceNavOperations* spnav = SpaceNavOperationsTable();
    if (spnav && spnav->open() == 0) {
        char name[128];
        // Older daemons cannot name the device; a connection is all they give.
        present = (spnav->protocol() < 1 || spnav->devName(name, sizeof name) > 0) && spaceMouseVendorAccepted(*spnav);
        spnav->close();
    }
    if (!present && !s_spaceMouseAbsenceLogged.exchange(true))
        KVON_LOG(Log::Info, "SpaceMouse: no 3-D mouse (the spacenav daemon does not answer or has no device).");
    return present;
}

// The menu is built from the default parameters before the connection is tried. If the daemon does
// not answer, the object still has its menu but no notifier, so readEvents is not called.
SpaceMouseDevice::SpaceMouseDevice(QWidget* parent, I3DEventHandler* handler)
    : QObject(parent), m_parent(parent), m_handler(handler)
{
    m_menu = new QMenu(parent);
    QAction* rotate = m_menu->addAction(tr("Rotate"));
    rotate->setCheckable(true);
    // Set before the connect, so the initial state does not run the slot.
    rotate->setChecked(m_parameters.rotationEnabled);
    connect(rotate, &QAction::toggled, this, &SpaceMouseDevice::onMenuIsRotateChanged);
    QAction* panZoom = m_menu->addAction(tr("PanZoom"));
    panZoom->setCheckable(true);
    panZoom->setChecked(m_parameters.panZoomEnabled);
    connect(panZoom, &QAction::toggled, this, &SpaceMouseDevice::onMenuIsPanZoomChanged);
    m_menu->addSeparator();
    QMenu* speed = m_menu->addMenu(tr("Speed"));
    auto* speeds = new QActionGroup(speed);
    speeds->setExclusive(true);
    const QString speedNames[] = {tr("Low Speed"), tr("Slower Speed"), tr("Mid Speed"), tr("Faster Speed"),
                                  tr("High Speed")};
    for (int level = 0; level < 5; ++level) {
        QAction* action = speed->addAction(speedNames[level]);
        action->setCheckable(true);
        // onMenuSpeedChanged takes the level from this data, so it must stay within the 0 to 4
        // that pass accepts.
        action->setData(level);
        action->setChecked(level == m_parameters.speedLevel);
        speeds->addAction(action);
    }
    connect(speeds, &QActionGroup::triggered, this, &SpaceMouseDevice::onMenuSpeedChanged);
    m_menu->addSeparator();
    auto* modes = new QActionGroup(m_menu);
    modes->setExclusive(true);
    const QString modeNames[] = {tr("Object Mode"), tr("Camera Mode")};
    for (int mode = 0; mode < 2; ++mode) {
        QAction* action = m_menu->addAction(modeNames[mode]);
        action->setCheckable(true);
        action->setData(mode);
        action->setChecked(mode == m_parameters.navigationMode);
        modes->addAction(action);
    }
    connect(modes, &QActionGroup::triggered, this, &SpaceMouseDevice::onNavigationModeChanged);

    // A newer device replaces an older one; the connection is the process's.
    const SpaceNavOperations* spnav = SpaceNavOperationsTable();
    if (s_spaceMouseCurrent && s_spaceMouseCurrent->m_connected) {
        // The notifier goes first, so that it does not watch a closed descriptor. With m_connected
        // cleared, the old object's destructor leaves the new connection alone.
        delete s_spaceMouseCurrent->m_notifier;
        s_spaceMouseCurrent->m_notifier = nullptr;
        s_spaceMouseCurrent->m_connected = false;
        spnav->close();
    }
    // Claimed even when the open below fails, which is why isDevicePresent also looks at
    // m_connected.
    s_spaceMouseCurrent = this;
    if (spnav && spnav->open() == 0 && spnav->fd() >= 0) {
        m_connected = true;
        spaceMouseLight(*spnav, true);
        m_notifier = new QSocketNotifier(spnav->fd(), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &SpaceMouseDevice::readEvents);
    }
}

SpaceMouseDevice::~SpaceMouseDevice()
{
    // False for a device that was replaced, whose successor now owns the light and the connection.
    if (m_connected) {
        const SpaceNavOperations* spnav = SpaceNavOperationsTable();
        spaceMouseLight(*spnav, false);
        spnav->close();
    }
    if (s_spaceMouseCurrent == this)
        s_spaceMouseCurrent = nullptr;
}

// A button past the end of a product's list gives 0. For other products the button number is the
// code itself, so button 1 opens the menu and button 2 fits the view.
int SpaceMouseDevice::keyCode(int productId, int button)
{
    auto fromList = [button](const int* list, int length) { return button < length ? list[button] : 0; };
    if (productId == 0xC625)
        return fromList(kSpaceMouseKeysC625, static_cast<int>(std::size(kSpaceMouseKeysC625)));
    if (productId == 0xC627)
        return fromList(kSpaceMouseKeysC627, static_cast<int>(std::size(kSpaceMouseKeysC627)));
    return button;
}

void SpaceMouseDevice::readEvents()
{
    bool moved = false;
    // Connected means the library was loaded.
    const SpaceNavOperations* spnav = m_connected ? SpaceNavOperationsTable() : nullptr;
    SpaceNavEvent event;
    // m_connected is tested on every turn because onKeyDown can run the menu's own event loop,
    // during which a newer device may take the connection. All waiting events are read before the
    // single pass below, so a burst of reports yields one motion.
    while (m_connected && spnav->pollEvent(&event) > 0) {
        if (event.type == SpaceNavEvent::Motion) {
            const float values[6] = {float(event.x),  float(event.y),  float(event.z),
                                     float(event.rx), float(event.ry), float(event.rz)};
            m_motion.report(0, values);
            moved = true;
        } else if (event.type == SpaceNavEvent::Button && event.button >= 0 && event.button < 32) {
            unsigned vendor = 0, product = 0;
            spnav->devUsbId(&vendor, &product);
            // The daemon counts buttons from 0 and keyCode from 1.
            const int code = keyCode(static_cast<int>(product), event.button + 1);
            if (code != 0) {
                if (event.press)
                    onKeyDown(code);
                else
                    onKeyUp(code);
            }
        }
    }
    if (moved)
        motionPass();
}

void SpaceMouseDevice::motionPass()
{
    const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
    unsigned interval = 10;
    if (m_lastPassMs != 0) {
        // The wall clock may be set back, hence the absolute value. A gap of 16 ms counts as 16,
        // none as 1 so that the motion is not multiplied by zero, and 800 ms as 10 so that a pause
        // does not cause a jump.
        const std::int64_t elapsed = std::llabs(now - m_lastPassMs);
        interval = elapsed == 0 ? 1u : elapsed > 500 ? 10u : static_cast<unsigned>(elapsed);
    }
    for (const I3DEventHandler::SpaceMouseEvent& event :
         m_motion.pass(m_parameters, interval, QApplication::activeWindow() != nullptr))
        onMotion(event);
    // Once no device is moving the time is forgotten, and the next motion starts with the 10 ms
    // default.
    m_lastPassMs = m_motion.devices().empty() ? 0 : now;
}

void SpaceMouseDevice::onMotion(const I3DEventHandler::SpaceMouseEvent& event)
{
    if (m_handler)
        m_handler->OnMove3D(event);
}

void SpaceMouseDevice::onKeyDown(int virtualKeyCode)
{
    // exec returns only when the menu closes, so the signal below is emitted after that.
    if (virtualKeyCode == 1 && m_menu)
        m_menu->exec(QCursor::pos());
    else if (virtualKeyCode == 2)
        onFit();
    Q_EMIT spaceMouseKeyDown(virtualKeyCode);
}

void SpaceMouseDevice::onKeyUp(int virtualKeyCode)
{
    Q_EMIT spaceMouseKeyUp(virtualKeyCode);
}

void SpaceMouseDevice::onFit()
{
    // The cast gives null when the parent is gone or is another kind of widget, and nothing
    // happens.
    if (auto* view = qobject_cast<BrivoView*>(m_parent.data()))
        view->goHome();
}

void SpaceMouseDevice::onMenuSpeedChanged(QAction* action)
{
    if (action)
        m_parameters.speedLevel = action->data().toInt();
}

void SpaceMouseDevice::onMenuIsRotateChanged(bool state)
{
    m_parameters.rotationEnabled = state;
}

void SpaceMouseDevice::onMenuIsPanZoomChanged(bool state)
{
    m_parameters.panZoomEnabled = state;
}

void SpaceMouseDevice::onNavigationModeChanged(QAction* action)
{
    if (action)
        m_parameters.navigationMode = action->data().toInt();
}

} // namespace kvon
