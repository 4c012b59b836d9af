#pragma once

// Reports what the user does with the property stack as usage way points:
// auto-hide, docking and resizing the column, docking its panels, and the
// panels shown or hidden in a saved customisation. It watches and never
// changes the stack. Every subscription ends with the logger.
// Main thread (the stack's notifications arrive there).

#include <signals.h>

#include <cstdint>
#include <map>
#include <string>

namespace kvon::uiplatform::stack {
class Stack;
}

namespace kvon {

enum StackLoggerType {
    StackEnabled = 0,
    StackAutohide = 1,
    StackAttach = 2,
    StackDetach = 3,
    StackResize = 4,
    StackResizeHeight = 5,
    StackPanelDocking = 6,
    StackPanelUndocking = 7,
    StackPanelHide = 8,
    StackPanelShow = 9,
    StackAttributeHide = 10,
    StackAttributeShow = 11,
};

class StackLogger {
public:
    explicit StackLogger(uiplatform::stack::Stack* stack);
    ~StackLogger();

    StackLogger(const StackLogger&) = delete;
    StackLogger& operator=(const StackLogger&) = delete;

private:
    // The stack feature's notifications: the stack was given to a client,
    // its customisation mode was entered, and left (saved or not).
    void onStackEnabled();
    void onConfigModeEntered();
    void onConfigModeExited(bool saved);
    friend class StackLoggerTestAccess;

    void onDockedChanged(bool docked);
    void onResized();

    static std::wstring Key2Attrib(StackLoggerType type);
    static std::wstring Key2WayPointName(StackLoggerType type);
    static std::wstring Key2WayPointStateName(StackLoggerType type);
    void LogInfo(StackLoggerType type, int value);
    void LogInfo(StackLoggerType type, const std::string& value);
    void LogInfo(StackLoggerType type, bool value);
    void updateModifiedPanelsConfig(const std::string& panelId, bool shown);

    uiplatform::stack::Stack* m_stack;
    bool m_docked;
    int32_t m_width = -1;
    int32_t m_height = -1;
    // Panels switched during one customisation: identifier -> shown.
    std::map<std::string, bool> m_modifiedPanels;
    signals::connections m_panelDockingSubscriptions;
    signals::connections m_panelVisibilitySubscriptions;
    signals::connections m_stackSubscriptions;
};

} // namespace kvon
