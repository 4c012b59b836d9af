#pragma once

// What the edit context menu needs of the tool that opened it beyond
// DrawToolBase: the edit tool's combine object, its commit and its own
// commands. A tool that is not a host gets none of those entries.

#include <Oriv_Platform/Math/BBox.h>

#include <QString>

#include <set>

namespace kvon {

class FeatureCombineEdit;

class ContextMenuEditHost {
public:
    virtual ~ContextMenuEditHost();

    // The combine object made for this menu's selection; may be null.
    virtual FeatureCombineEdit* getFeatureCombineEdit() = 0;
    // Closes the model changes into one undo step named `undoName` and
    // regenerates `region` (model coordinates) of the changed classes.
    virtual void CommitAndRegen(const QString& undoName, const std::set<short>& changed,
                                const BBox<2, double>& region) = 0;
    // The tool shows an elevation gizmo (the terrain is being shaped).
    virtual bool hasElevationGizmo() const { return false; }
    virtual void makeLeader() {}
    // Project sites from the selected features' plan areas.
    virtual void ExtractSiteFromAssets() {}
};

} // namespace kvon
