#pragma once

#include <initializer_list>
#include <utility>

class QMainWindow;
class QWidget;

namespace kvon {

class QtUtils {
public:
    QtUtils() = delete;

    // The first top-level QMainWindow, or null; callers must check.
    static QMainWindow* GetMainWindow();

    // Styles the widget again after a change of a property that its style
    // sheet selects on. A widget not polished yet is left as it is: its first
    // polish reads the properties as they are then, and styling it before
    // that is work done twice (the home screen sets such states on dozens of
    // buttons while it is built).
    static void Restyle(QWidget* widget);
    // Sets a boolean property that style sheets select on; true when its
    // value changed, the only case in which the widget needs Restyle. The
    // sheets select on a state that holds (="true"), so a state never set
    // reads as false: setting it false the first time changes nothing.
    static bool SetStyleState(QWidget* widget, const char* name, bool value);
    // Sets each of them and styles the widget again once when any changed;
    // true when it did.
    static bool SetStyleStates(QWidget* widget, std::initializer_list<std::pair<const char*, bool>> states);
};

} // namespace kvon
