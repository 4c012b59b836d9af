#pragma once

// Where the progress window goes on an X11 display: centred on the
// application's main window and kept above it. The application passes its
// process id, not a window: the main window is the largest viewable
// top-level window of that process (_NET_WM_PID) whose name begins with the
// title, found among the window manager's clients (_NET_CLIENT_LIST) or,
// without a window manager, the root window's children. The window is kept
// above it as its transient (WM_TRANSIENT_FOR), which window managers stack
// over its parent; without a window manager it is restacked over it each step.
// A window whose name is longer than the title and begins with it (another
// window of the application) counts as the main window does: the progress
// window goes directly above the topmost of them.
// Other window systems (Wayland, offscreen) place the window themselves:
// every call answers false there.

#include <QRect>
#include <QString>

#include <cstdint>

namespace kvon {

class IndicatorPlacement {
public:
    // The main window of the process on this X11 display; false when the
    // program does not run on X11 or no such window is shown.
    static bool FindMainWindow(qint64 pid, const QString& title, uint32_t& window, QRect& geometry);
    // The top-left corner that centres a window of `size` on `on`, the
    // halves truncated toward zero.
    static QPoint CentredTopLeft(const QRect& on, const QSize& size);
    // Finds, from the top of the stacking order down, the first of
    // `mainWindow` and the application's windows (named after `title`);
    // when `window` (this program's) is not already above it, makes `window`
    // its transient and, with no window manager, stacks it directly above.
    // Gives the window it stands over now, or 0 when nothing was changed.
    static uint32_t KeepAbove(uint32_t window, uint32_t mainWindow, const QString& title);
    // Whether a window's name makes it one of the application's windows.
    static bool IsApplicationWindowName(const QByteArray& name, const QByteArray& title);
    // Whether this program draws through X11.
    static bool OnX11();
};

} // namespace kvon
