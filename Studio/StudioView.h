#pragma once

// The application's 3-D view: the framework's view with the default
// navigation tool, the initial camera when a document is set, editing
// switched on and off through the tool stack, the movie layer over the view
// (its canvas host with the canvas toolbar, the status bar, the frame-rate
// read-out, and the heads-up display when its movie is there), and the
// log view of the main window.
//
// Main thread only.

#include <Framework/KvonView.h>

#include <signals.h>

#include <QMetaObject>

#include <memory>
#include <string>
#include <vector>

class QAction;

namespace kvon {
class AnalysisCardManager;
class BridgeUIAnalysisManager;
class CanvasUIHost;
class DocumentOpenCheck;
class DrawToolManager;
class FeatureOpCheckSequence;
class FlashGizmo;
class FpsGizmo;
class IFeatureOpCheck;
class HUDGizmo;
class ISavePanel;
class ItemSavePanel;
class StatusBarGizmo;
class DrainageUICatalogContentManager;
class ParametricCatalogContentManager;
class Tool;
} // namespace kvon

class StudioView : public kvon::KvonView {
    Q_OBJECT

public:
    // The content type of a style entry of the content browser.
    static constexpr const char* CONTENT_TYPE_STYLE = "Type.Content.Style";
    // The content type of a part-catalogue entry of the content browser.
    static constexpr const char* CONTENT_TYPE_LIBRARY_PART = "Type.Content.LibraryPart";

    explicit StudioView(QWidget* parent = nullptr);
    ~StudioView() override;

    // Binds the document; then, unless a script is running (which keeps its
    // camera), moves to the model's initial view, makes the document's
    // draw-tool manager (replacing the previous one), starts the heads-up
    // display when its movie is there (the built-in Qt movie, or
    // "swf/HUD.swf" in the application's folder) with the document's styles
    // in its content browser, and shows the status bar.
    void SetDocument(kvon::KvonDocument* doc) override;
    // Releases the status bar, the heads-up display, the frame-rate
    // read-out, the canvas toolbar, the canvas host and the tools, then the
    // base's part.
    void UnInitialize() override;
    // Forgets the view's own connections to the tool manager, then empties it.
    void EmptyToolManager() override;

    // Back to the default tool, with editing on when the default tool is
    // active and the default interaction mode is 1.
    void activateDefaultTool() override;

    // Switches editing on or off (on: the draw-tool manager's edit tool);
    // false when it already was in that state or could not be switched.
    bool enableEditing(bool on) override;

    // Stores the mode. 1: editing follows the default tool (on when it is
    // active); 0: editing is off. Other values are only stored.
    void setDefaultInteractionMode(int mode) override;

    // Opens or closes the main window's log view dock; false without a main
    // window.
    bool ShowLogView(bool show) override;
    // Open or close the properties, road profile and road curve properties
    // docks, and answer whether the panel shows afterwards: false when
    // hidden, without a main window, or when the dock holds only the note
    // that the panel is not available.
    bool ShowProperties(bool show) override;
    bool ShowRoadProfileView(bool show) override;
    bool ShowRoadCurvePropertiesView(bool show) override;

    // The palette of draw tools of the shown document; null before a
    // document is set and after UnInitialize.
    kvon::DrawToolManager* DrawToolMan() const { return m_drawToolManager.get(); }
    // The parametric part catalogues of the document's model in the content
    // browser; null before a document with a model.
    kvon::ParametricCatalogContentManager* ParametricCatalogContentMan() const
    {
        return m_parametricCatalogContentManager.get();
    }
    // The drainage structures of the document's model in the content
    // browser; null before a document with a model.
    kvon::DrainageUICatalogContentManager* DrainageCatalogContentMan() const
    {
        return m_drainageCatalogContentManager.get();
    }

    // The heads-up display; null while its movie is not there.
    kvon::HUDBaseGizmo* HUD() override;
    // The analysis cards of this view's HUD, made on first use; null without
    // a HUD. Its cards go when the HUD is reloaded or deleted.
    kvon::AnalysisCardManager* AnalysisCardMan();
    // The girder-line analysis card's opener, made on first use on the
    // view's card manager; null without a HUD.
    kvon::BridgeUIAnalysisManager* BridgeAnalysisMan();
    // The add-to-library panel, made anew when the view initialises (or on
    // the first request before that) and kept by the view.
    kvon::ISavePanel* GetISavePanel() override;
    // Whether the view shows its navigation cube: this view draws none yet.
    virtual bool isNadrixVisible() const { return false; }

    // Panels of the heads-up display; nothing without one.
    void ShowPanelContentBrowser(bool show);
    // Also tells the application's searcher, when there is one.
    void ShowPanelSearch(bool show);
    void ShowPanelStoryboardPlayer(bool show);
    void ResetContentBrowserFilter();
    void ResetContentBrowserTitle();
    void SetContentBrowserCloseBtnTooltip(const std::string& text);
    // Replaces the heads-up display with a new one, or leaves none when its
    // movie is gone.
    void ReloadFlash();
    // Sends the document's proposals and the active one to the heads-up
    // display; nothing without one.
    void UpdateProposalsList();

    // Shows or hides the status bar along the bottom of the view; the
    // status-bar gizmo is made on the first show and kept. Nothing without
    // a canvas host (before PostInitialize, after UnInitialize).
    void setStatusBarVisible(bool visible) override;
    bool isStatusBarVisible() const { return m_statusBarVisible; }
    // The status-bar gizmo; null before the first show.
    kvon::StatusBarGizmo* statusBar() const { return m_statusBar.get(); }
    // Switches the frame-rate read-out on or off.
    void ToggleFPS();
    kvon::FpsGizmo* fpsGizmo() const { return m_fps.get(); }
    // Whether the canvas host carries the movie gizmo; false for null.
    bool contains(kvon::FlashGizmo* gizmo) const;
    // The movie layer over the view; null before PostInitialize and after
    // UnInitialize.
    kvon::CanvasUIHost* FlashHost() const { return m_canvasHost.get(); }
    // The gizmo of the canvas toolbar's movie; null without a canvas host.
    kvon::FlashGizmo* toolbarGizmo() const { return m_toolbarGizmo.get(); }

protected:
    // Makes the checks the tools follow and the default navigation tool,
    // pushes it as the tool manager's default tool, makes a new
    // add-to-library panel, then makes the canvas host with the canvas
    // toolbar on it.
    void PostInitialize() override;

private:
    // Binds the tool to the action's toolbar command (under the check) and
    // keeps it in the tool list.
    void addTool(QAction* action, const std::shared_ptr<kvon::Tool>& tool, kvon::IFeatureOpCheck* check);
    // Takes the tools' commands off the main window.
    void removeToolCommands();
    // The select-picking command: back to the view's default tool.
    void addPickingCommand(QAction* action);
    void createHUD();
    void deleteHUD();
    // Hides the girder-line card and removes every analysis card.
    void releaseAnalysisCards();
    // Hides the add-to-library panel and deletes it.
    void releaseSavePanel();
    // Opens the girder-line card when, with editing on, the selection
    // changes from no bridge part to one.
    void onBridgeSelectionChanged();
    // Takes the view's own gizmos off the canvas host and deletes them, then
    // the host.
    void releaseCanvas();

    std::unique_ptr<kvon::StatusBarGizmo> m_statusBar;
    std::unique_ptr<kvon::FpsGizmo> m_fps;
    std::unique_ptr<kvon::CanvasUIHost> m_canvasHost;
    std::unique_ptr<kvon::HUDGizmo> m_hud;
    std::unique_ptr<kvon::AnalysisCardManager> m_analysisCards;
    std::unique_ptr<kvon::BridgeUIAnalysisManager> m_bridgeAnalysis;
    // Whether the selection held a bridge part at its last change.
    bool m_bridgePartSelected = false;
    QMetaObject::Connection m_bridgeSelectionConnection;
    std::unique_ptr<kvon::DrawToolManager> m_drawToolManager;
    std::unique_ptr<kvon::ParametricCatalogContentManager> m_parametricCatalogContentManager;
    std::unique_ptr<kvon::DrainageUICatalogContentManager> m_drainageCatalogContentManager;
    std::unique_ptr<kvon::ItemSavePanel> m_savePanel;
    std::unique_ptr<kvon::FlashGizmo> m_toolbarGizmo;
    bool m_statusBarVisible = false;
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
