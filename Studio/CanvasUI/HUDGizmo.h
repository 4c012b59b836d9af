#pragma once

// The heads-up display of a studio view: the movie gizmo that plays the main
// HUD movie over the 3-D view and hosts its panels. Every request is one
// call into the movie with one argument value; the movie's commands come
// back through the application's command dispatcher, where the HUD
// registers its handlers.
//
// Main thread only.

#include <Framework/Tools/DrawTools/HUDBaseGizmo.h>
#include <Oriv_Platform/ObjectInfo.h>

#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class StudioView;
class StudioDoc;

namespace kvon {

class AssetCardManager;

struct SearchResultItemInfo;
class StoryboardQt;

class HUDGizmo : public HUDBaseGizmo {
    Q_OBJECT

public:
    // The panels' movie file names, by which they are addressed.
    static const char* PANEL_CONTENT_BROWSER;
    static const char* PANEL_SBPLAYER;
    static const char* PANEL_SEARCH;
    static const char* PANEL_B_QUANTITIES;

    // Registers the search and storyboard commands with the movie, restores
    // the movie's panel geometries and widget state from the user settings
    // and registers the dispatcher handlers.
    HUDGizmo(StudioView* view, const std::wstring& moviePath);
    // Stores the movie's panel geometries and widget state in the user settings.
    ~HUDGizmo() override;

    StudioView* view() const { return m_view; }
    StudioDoc* document() const { return m_document; }

    // "TogglePanel" [panel, show, a, b]; nothing for an empty panel name.
    void TogglePanel(const QString& panel, bool show, int a, int b);
    // "LoadPanel" [panel, a, b]; `onLoaded` (when set) runs once, when the
    // movie reports the panel loaded, replacing an earlier one for the panel.
    void LoadPanel(const QString& panel, int a, int b, std::function<void()> onLoaded);
    // True only when the movie answers true.
    bool IsPanel(const QString& panel);
    // "SwitchPanelVisibility" [panel, a, b].
    void SwitchPanelVisibility(const QString& panel, int a, int b);
    // Calls a function of a loaded panel; a panel the movie does not know
    // gets nothing, and a warning is logged.
    void CallPanelFunction(const QString& panel, const QString& function, const Dom& arguments);

    // "SetSearchResults": six values per result in one flat array (feature
    // id, name, description, class id, class name, icon address).
    void UpdateSearchResults(const std::vector<SearchResultItemInfo>& items);
    // "SetSearchSummary" with the summary as a single string.
    void UpdateSearchSummary(const std::wstring& summary);
    // "UpdateSearchCategoryList" [current, categories...].
    void UpdateSearchCategoryList(const std::string& current, const std::vector<std::string>& categories);
    // "UpdateProposalsList" with the proposals as JSON text: one object per
    // proposal, in the given order, with its label, the tooltips of switching
    // to and deleting it, and whether it is the current one.
    void UpdateProposalList(const std::string& current, const std::vector<std::string>& proposals);

    // Shows the asset cards of the selection (show: after a selection
    // change; otherwise after a tool change or a refresh).
    void UpdateAssetCard(bool show);
    AssetCardManager* assetCardManager() const { return m_assetCards.get(); }

    // Sends a changed cube visibility to the movie.
    void SyncUI() override;

    // A search hit's key as the movie names it: "<class id>:<feature id>".
    // Empty: the invalid object; a part that does not parse reads 0.
    static ObjectInfo ParseResultKey(const std::string& key);

Q_SIGNALS:
    // The user picked a style in the content browser.
    void StyleSelected(const std::wstring& style);

public Q_SLOTS:
    // "SetCommandState" ["action_View_ShowNadrix", visible] when the view's
    // cube visibility changed since the last call (or always with force).
    void OnNadrixChanged(bool forceUpdate);
    // Follows the timeline's current storyboard and sends "UpdateStoryboards":
    // the current one's name first (and the slider over its duration), then
    // every storyboard's name.
    void OnStoryboardsChanged();
    void OnPlayChanged(bool play);
    void OnStoryboardPlayTimeChanged(double time);

private:
    void AddSearchActions();
    void AddContentBrowserActions();
    void AddStoryboardActions();
    void runPanelLoaded(const std::string& panel);

    bool m_nadrixShown = false;
    // The current storyboard whose signals the HUD hears; it may go first.
    QPointer<StoryboardQt> m_trackedStoryboard;
    StudioView* m_view;
    StudioDoc* m_document;
    std::map<std::string, std::function<void()>> m_panelLoaded;
    // The view's asset cards; they go with the view's HUD.
    std::unique_ptr<AssetCardManager> m_assetCards;
};

} // namespace kvon
