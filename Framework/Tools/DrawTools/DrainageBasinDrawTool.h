#pragma once

// The draw tool of drainage basins and bioretention areas (the settings named
// "Bioretention"): the generic draw tool's polygon and markup, its feature
// made by storage design (IStorageDesignServices: the design values, the
// ground and the storage its site needs), one undo step "Add Drainage Basin"
// or "Add Bioretention". Without storage design nothing is made. Its Qt
// identity stays the generic tool's (no meta-object of its own).

#include <Framework/Tools/DrawTools/DrawTool.h>

namespace kvon {

class DrainageBasinDrawTool : public DrawTool {
public:
    explicit DrainageBasinDrawTool(const std::shared_ptr<DrawToolSettings>& settings, QObject* parent = nullptr);

    bool isBioretention() const;
    // A basin's values come from the basin rule: no style to choose.
    bool ShowContentBrowser() const override { return false; }

protected:
    void featurizeMarkup(const SavedMarkup& markup, const Dom& properties, std::vector<int64_t>& made) override;
    QString createUndoText() const override;
};

} // namespace kvon
