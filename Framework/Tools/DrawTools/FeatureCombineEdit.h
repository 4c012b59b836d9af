#pragma once

// Decides whether the selected railway features may be combined into a new
// transportation unit or separated from their units, and does it. The edit
// tool makes one for its context menu; the menu reads the verdicts, calls
// combine or separate, commits, and lets it show the verdict's message at
// the bottom of the view.
//
// Feature geometry is compared in the model's coordinates: the local edit
// frame is a rigid move of a projected model's coordinates, so distances and
// angles are the same there. Main thread only.

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/BBox.h>

#include <QPointer>
#include <QString>

#include <set>
#include <vector>

namespace kvon {

class Database;
class ICanvas;
class Label2D;
class LocalCSTransforms;

// Whether two line features start, and end, within `tolerance` of each
// other. A feature without points counts as close enough (and is logged).
bool checkLineFeaturesAreCloseEnough(const Database* db, const LocalCSTransforms* frame, const ClassFeatureID& a,
                                     const ClassFeatureID& b, double tolerance);

class FeatureCombineEdit {
public:
    enum State {
        CanCombine = 0,
        NotAllSupportUnits = 1,
        NotParallelNeighbours = 2,
        TooFewSelected = 3,
        AlreadyInUnit = 4,
        CanSeparate = 5,
        NoneInUnit = 6,
        TooFewMembers = 7,
        NotChecked = 8,
    };
    // Tracks whose start and end points lie further apart are not neighbours.
    static constexpr double NeighbourTolerance = 25.0;

    FeatureCombineEdit(const LocalCSTransforms* frame, Database* db, ICanvas* canvas);
    virtual ~FeatureCombineEdit();
    FeatureCombineEdit(const FeatureCombineEdit&) = delete;
    FeatureCombineEdit& operator=(const FeatureCombineEdit&) = delete;

    void setSelection(const std::vector<ClassFeatureID>& selection);
    const std::vector<ClassFeatureID>& selection() const { return m_selection; }

    void checkCombine();
    void checkSeparate();
    int combineState() const { return m_combineState; }
    int separateState() const { return m_separateState; }
    const std::vector<ClassFeatureID>& combinable() const { return m_combinable; }
    const std::vector<ClassFeatureID>& separable() const { return m_separable; }

    // Makes one unit of the combinable features (a new unit name, indexes
    // from -(count / 2) upwards in unit order), then lets the unit support
    // bring the unit's derived data up to date. `region` is in the model's
    // coordinates.
    void combine(std::set<short>& changed, BBox<2, double>& region);
    // Clears the unit name and index of every separable feature and
    // synchronises each unit it left (in name order).
    void separate(std::set<short>& changed, BBox<2, double>& region);

    // Shows the verdict's message centred at the bottom of the active
    // document view; a verdict without one removes the label.
    void showStateMessage(int state);
    static QString stateMessage(int state);
    Label2D* messageLabel() const;

private:
    std::vector<ClassFeatureID> m_combinable;
    std::vector<ClassFeatureID> m_separable;
    QPointer<Label2D> m_messageLabel;
    Database* m_database;
    const LocalCSTransforms* m_localEditFrame;
    ICanvas* m_canvas;
    std::vector<ClassFeatureID> m_selection;
    int m_combineState = NotChecked;
    int m_separateState = NotChecked;
};

} // namespace kvon
