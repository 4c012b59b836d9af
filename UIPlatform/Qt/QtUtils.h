#pragma once

class QMainWindow;

namespace kvon {

class QtUtils {
public:
    QtUtils() = delete;

    // The first top-level QMainWindow, or null; callers must check.
    static QMainWindow* GetMainWindow();
};

} // namespace kvon
