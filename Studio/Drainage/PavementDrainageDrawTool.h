#pragma once

// The draw tool of pavement drainage parts: the points clicked (a line,
// finished by Return or a double click) become inlets or manholes at the
// points and pipelines between them, or outfalls, by the layout mode its
// settings give ("LayoutMode" among their default properties, 0 to 5 as the
// water library numbers them). The water library's part creator lays the
// parts out (inverts, depths, turns to the road under each point) and
// writes them as one undo step "Add Drainage Parts"; the tool keeps no
// markup. A tip at the foot of the window tells what was made, or that
// nothing could be. Its Qt identity stays the generic tool's.

#include <Framework/Tools/DrawTools/DrawTool.h>

#include <memory>

namespace kvon {

class DrawToolSettings;

class PavementDrainageDrawTool : public DrawTool {
public:
    explicit PavementDrainageDrawTool(const std::shared_ptr<DrawToolSettings>& settings, QObject* parent = nullptr);

    // Whether the settings are those of a pavement drainage tool (they name
    // a layout mode).
    static bool IsPavementDrainageTool(const DrawToolSettings& settings);
    // The settings' layout mode; 0 (pipelines and inlets) when they name none.
    int layoutMode() const;

protected:
    bool SaveMarkup(std::vector<SavedMarkup>& markups) override;
    void CreateFeatures(const std::vector<SavedMarkup>& markups) override;
};

} // namespace kvon
