#pragma once

// The heads-up display of a studio view: the movie gizmo that plays the main
// HUD movie over the 3-D view and hosts its panels. Every request is one
// call into the movie with one argument value.
//
// Main thread only.

#include <Framework/Tools/DrawTools/HUDBaseGizmo.h>

#include <QString>

#include <string>
#include <vector>

class StudioView;

namespace kvon {

struct SearchResultItemInfo;

class HUDGizmo : public HUDBaseGizmo {
    Q_OBJECT

public:
    // The panels' movie file names, by which they are addressed.
    static const char* PANEL_CONTENT_BROWSER;
    static const char* PANEL_SBPLAYER;
    static const char* PANEL_SEARCH;
    static const char* PANEL_B_QUANTITIES;

    HUDGizmo(StudioView* view, const std::wstring& moviePath);
    ~HUDGizmo() override;

    StudioView* view() const { return m_view; }

    // "TogglePanel" [panel, show, a, b]; nothing for an empty panel name.
    void TogglePanel(const QString& panel, bool show, int a, int b);
    // "SetSearchResults": six values per result in one flat array (feature
    // id, name, description, class id, class name, icon address).
    void UpdateSearchResults(const std::vector<SearchResultItemInfo>& items);
    // "SetSearchSummary" with the summary as a single string.
    void UpdateSearchSummary(const std::wstring& summary);
    // "UpdateProposalsList" with the proposals as JSON text: one object per
    // proposal, in the given order, with its label, the tooltips of switching
    // to and deleting it, and whether it is the current one.
    void UpdateProposalList(const std::string& current, const std::vector<std::string>& proposals);

private:
    StudioView* m_view;
};

} // namespace kvon
