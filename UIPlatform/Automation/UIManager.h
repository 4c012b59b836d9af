#pragma once

// Entry point of the automation layer for clients inside the process: keeps
// the drivers and observers, takes snapshots, routes actions to the driver
// that produced an element, logs mouse actions and places the cursor.

#include <UIPlatform/Automation/Driver.h>
#include <UIPlatform/Automation/Snapshot.h>

#include <Oriv_Image/IImage.h>

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kvon::ui {

class IUIManagerObserver {
public:
    IUIManagerObserver() = default;
    IUIManagerObserver(const IUIManagerObserver&) = default;
    IUIManagerObserver& operator=(const IUIManagerObserver&) = default;
    virtual ~IUIManagerObserver() = default;
    virtual void onSnapshotTaken(std::shared_ptr<const Snapshot> snapshot) = 0;
};

class UIManager {
public:
    using ElementPtr = std::shared_ptr<const UIElement>;
    // Screenshot (may be null), element type, element x, y, width, height,
    // cursor x, y and the action code.
    using MouseLoggingCallback =
        std::function<bool(std::shared_ptr<IImage>, const QString&, int, int, int, int, int, int, int)>;

    static UIManager& Instance();

    // Bit 1 logs nothing, whatever the other bits; 2 left, 4 right, 8 hover, 16 double left, 32 double right, 64 all.
    static int MouseActionLogLevel;
    static bool LogMouseActionWithScreenshot;
    static bool IsMouseActionLogLevelSet(int bits);

    void registerDriver(std::shared_ptr<Driver> driver);
    template <typename T>
    std::shared_ptr<T> findDriver() const
    {
        for (const auto& driver : m_drivers)
            if (auto found = std::dynamic_pointer_cast<T>(driver))
                return found;
        return nullptr;
    }
    bool registerObserver(std::shared_ptr<IUIManagerObserver> observer);
    bool deregisterObserver(IUIManagerObserver* observer);

    std::shared_ptr<const Snapshot> getSnapshot(bool visibleOnly) const;
    std::shared_ptr<const Snapshot> getSnapshot(const Driver& driver, bool visibleOnly) const;
    std::shared_ptr<const Snapshot> getSnapshot(const char* driverId, bool visibleOnly) const;

    bool clickElement(ElementPtr element, bool left, const char* position) const;
    bool doubleClickElement(ElementPtr element, const char* position) const;
    bool mouseOverElement(ElementPtr element, const char* position) const;
    bool dragElement(ElementPtr element, const Vec<2, double>& offset, const char* position) const;
    bool dragStartElement(ElementPtr element, const char* position) const;
    bool dragMoveElement(ElementPtr element, const Vec<2, double>& offset) const;
    bool dragEndElement(ElementPtr element) const;
    bool moveElement(ElementPtr element, int x, int y) const;
    bool resizeElement(ElementPtr element, int width, int height) const;
    bool inputText(ElementPtr element, const std::string& text) const;
    bool callFunction(ElementPtr element, const std::string& name, Dom& result) const;
    bool setProperty(ElementPtr element, const std::string& name, const Dom& value) const;

    void setMouseLoggingCallback(const MouseLoggingCallback& callback);
    // Coordinates relative to the main window's client area.
    bool setMousePosition(int x, int y) const;
    bool setMousePosition(ElementPtr element, const QString& position) const;

    UIManager(const UIManager&) = default;
    UIManager& operator=(const UIManager&) = default;

private:
    UIManager();
    ~UIManager();

    std::shared_ptr<Driver> getDriver(const std::string& id) const;
    void logMouseAction(const ElementPtr& element, const char* position, bool left, bool doubleClick,
                        bool hover) const;
    std::shared_ptr<const Snapshot> snapshotOf(const std::vector<const Driver*>& drivers, bool visibleOnly) const;

    std::vector<std::shared_ptr<Driver>> m_drivers;
    std::vector<std::shared_ptr<IUIManagerObserver>> m_observers;
    MouseLoggingCallback m_mouseLogging;

    static UIManager* m_Instance;
};

} // namespace kvon::ui
