#pragma once

#include <Framework/KvonModelSessionModule.h>

#include <Oriv_Platform/Math/BBox.h>
#include <signals.h>

namespace kvon {

// Tells the panel layer which widget the 3-D view lives in and keeps the navigation widgets clear of a docked panel.
class PanelModule : public KvonModelSessionModule {
public:
    PanelModule();
    ~PanelModule() override;

    void onLoad() override;
    void onUnload() override;

    // A panel docked against the view covers `box` (the empty box: none is).
    static void onDockedPanelBoundsChanged(const BBox<2, int>& box);

private:
    signals::connection m_dockedBounds;
};

} // namespace kvon
