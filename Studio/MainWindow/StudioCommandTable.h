#pragma once

// The main window's command table: which action becomes a command through
// which path (a command of the UI platform, a framework command, an action of
// the action manager), which check enables it and what running it does. Most
// commands only forward to the window, the active view, the document or the
// application; commands whose panel, tool or dialog is not part of this build
// stay disabled rather than pretending to work.
//
// Main thread only.

class StudioMainWindow;

namespace kvon {

class StudioCommandTable {
public:
    explicit StudioCommandTable(StudioMainWindow& window);
    ~StudioCommandTable();

    // StudioMainWindow::SetupActions: Initialize calls it once, after the
    // model file commands and the docks.
    void Setup();
    // StudioMainWindow::UpdateUndoActions.
    void UpdateUndoActions();

private:
    StudioMainWindow& m_window;
};

} // namespace kvon
