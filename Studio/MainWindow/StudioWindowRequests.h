#pragma once

// The requests the canvas UI sends to the main window ("ID_App_Recent",
// "ID_BindableUI_CmdThroat", the "ID_Debug_*" requests), and the window's
// commands that are neither model files nor docks: preferences, the
// attribute filter, the getting-started pages and the camera step. The
// window's operations of the same names forward here.
//
// Main thread only, but for the requests, which may come from any thread.

class StudioMainWindow;

namespace kvon {

class StudioWindowRequests {
public:
    explicit StudioWindowRequests(StudioMainWindow& window);
    ~StudioWindowRequests();

    // StudioMainWindow::RegisterRpcActions.
    void Register();
    void ShowAppPreferences();
    void ShowFdoExpressionEditor();
    void ShowCityProperties();
    void ExportToModelFile();
    void ExportToVexo();
    void OpenGettingStartedPage();
    static int CalcCameraRaiseLowerDelta();

private:
    StudioMainWindow& m_window;
};

} // namespace kvon
