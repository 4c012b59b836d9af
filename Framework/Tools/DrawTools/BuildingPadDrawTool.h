#pragma once

// The draw tool of building pads: the generic draw tool's polygon and
// markup; the pad made from it lies flat at the mean height of the surveyed
// ground under its corners and takes the grading its settings give
// ("Configuration"/"Grading"), filed on the ground round it in the same undo
// step "Add Building Pad". Where no pad can be made (no ground under the
// outline, no grading in the settings, a grading that cannot be filed)
// nothing is kept and the warning tip says why. Its Qt identity stays the
// generic tool's (no meta-object of its own).

#include <Framework/Tools/DrawTools/DrawTool.h>

namespace kvon {

class BuildingPadDrawTool : public DrawTool {
public:
    explicit BuildingPadDrawTool(const std::shared_ptr<DrawToolSettings>& settings, QObject* parent = nullptr);

    // A pad's materials go on its grading's faces, dropped there: no style
    // to choose while drawing.
    bool ShowContentBrowser() const override { return false; }

protected:
    void CreateFeatures(const std::vector<SavedMarkup>& markups) override;
    void featurizeMarkup(const SavedMarkup& markup, const Dom& properties, std::vector<int64_t>& made) override;
    QString createUndoText() const override;
    void extendChangedRegion(BBox2d& region) const override;
    void UpdateSelection(const std::vector<int64_t>& markupIDs) override;

private:
    // Lays the new pad flat and files its grading; false, with `why`, when
    // it cannot be made.
    bool gradePad(Database& db, const ClassFeatureID& pad, QString& why);

    BBox2d m_graded; // the ground the new pads' gradings reach
    std::vector<int64_t> m_dropped; // outlines that made no pad, gone
};

} // namespace kvon
