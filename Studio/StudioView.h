#pragma once

// The application's 3-D view: the framework's view with the default
// navigation tool, the initial camera when a document is set, editing
// switched on and off through the tool stack, the heads-up display when its
// movie is installed, and the log view of the main window.
//
// Main thread only.

#include <Framework/KvonView.h>

#include <signals.h>

#include <QMetaObject>

#include <memory>
#include <string>
#include <vector>

namespace kvon {
class DocumentOpenCheck;
class FeatureOpCheckSequence;
class HUDGizmo;
class Tool;
} // namespace kvon

class StudioView : public kvon::KvonView {
    Q_OBJECT

public:
    explicit StudioView(QWidget* parent = nullptr);
    ~StudioView() override;

    // Binds the document; then, unless a script is running (which keeps its
    // camera), moves to the model's initial view, and starts the heads-up
    // display when "swf/HUD.swf" is in the application's folder.
    void SetDocument(kvon::KvonDocument* doc) override;
    // Releases the heads-up display and the tools, then the base's part.
    void UnInitialize() override;
    // Forgets the view's own connections to the tool manager, then empties it.
    void EmptyToolManager() override;

    // Back to the default tool, with editing on when the default tool is
    // active and the default interaction mode is 1.
    void activateDefaultTool() override;

    // Switches editing on or off; false when it already was in that state
    // or could not be switched (no edit tool can be started yet: on is logged
    // and refused).
    bool enableEditing(bool on) override;

    // Stores the mode. 1: editing follows the default tool (on when it is
    // active); 0: editing is off. Other values are only stored.
    void setDefaultInteractionMode(int mode) override;

    // Opens or closes the main window's log view dock; false without a main
    // window.
    bool ShowLogView(bool show) override;
    // The same for the properties, road profile and road curve properties
    // docks.
    bool ShowProperties(bool show) override;
    bool ShowRoadProfileView(bool show) override;
    bool ShowRoadCurvePropertiesView(bool show) override;

    // The heads-up display; null while its movie is not installed.
    kvon::HUDBaseGizmo* HUD() override;

    // Panels of the heads-up display; nothing without one.
    void ShowPanelContentBrowser(bool show);
    // Also tells the application's searcher, when there is one.
    void ShowPanelSearch(bool show);
    void ShowPanelStoryboardPlayer(bool show);
    void ResetContentBrowserFilter();
    void ResetContentBrowserTitle();
    void SetContentBrowserCloseBtnTooltip(const std::string& text);
    // Replaces the heads-up display with a new one from the movie file, or
    // leaves none when the file is gone.
    void ReloadFlash();

protected:
    // Makes the checks the tools follow and the default navigation tool, and
    // pushes it as the tool manager's default tool.
    void PostInitialize() override;

private:
    void createHUD();

    std::unique_ptr<kvon::HUDGizmo> m_hud;
    // Passes while a document is shown; on passing, with a model the user
    // may edit, the view goes back to its default tool.
    std::unique_ptr<kvon::DocumentOpenCheck> m_documentOpenCheck;
    signals::connection m_documentOpenConnection;
    // What the measurement tools and the selection tools follow.
    std::unique_ptr<kvon::FeatureOpCheckSequence> m_measurementToolCheck;
    std::unique_ptr<kvon::FeatureOpCheckSequence> m_selectionToolCheck;
    // Every tool the view made, the default navigation tool first; the tool
    // manager only references them.
    std::vector<std::shared_ptr<kvon::Tool>> m_tools;
    // The view's connections to its tool manager's signals.
    std::vector<QMetaObject::Connection> m_toolConnections;
};
