#pragma once

// Turns screen positions of one document view into what lights up under the
// mouse and what a click or a rectangle selects: hover tracking with the
// mouse-over highlight, rectangle resolution through the class mask and the
// highlight policies, and the extra highlight set that follows a selection.
//
// The view keeps one (held through a shared pointer); tools make temporary
// ones to resolve a rectangle. UI thread only.

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/Color.h>
#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/ObjectInfo.h>

#include <QPointer>

#include <map>
#include <memory>
#include <set>

namespace kvon {

class Database;
class KvonView;

namespace api {
class HighlightingManager;
class SelectionSet;
} // namespace api

class SelectorManager {
public:
    // The most features listed or redrawn one by one.
    static constexpr int MaxIndividualObjs = 100;

    // The database is the view's at this moment (none without a document)
    // and stays for the manager's life.
    SelectorManager(KvonView* view, const Color& trackingColor);
    SelectorManager(const SelectorManager&) = default;
    SelectorManager& operator=(const SelectorManager&) = default;
    ~SelectorManager();

    // Hover tracking at a widget position; `alreadyHandled` when someone else
    // took the move. True while a highlightable feature or a gizmo is under
    // the mouse.
    bool onMousePos(const Vec<2, int>& position, bool alreadyHandled);
    // Tracking follows whether the user may edit the model: a read-only
    // model gets no hover highlight.
    void startMouseTracking();
    void endMouseTracking();

    // The classes that may be hover-highlighted and selected.
    void setClassMask(const std::set<ClassID>& classIds);
    void setTrackingColor(const Color& color);
    // Setting the stored colour again counts up, setting another one starts
    // the count at 0; resetting the stored colour counts down, and below 0
    // the default (opaque red) returns.
    void setGizmoSelectionColor(const Color& color);
    void resetGizmoSelectionColor(const Color& color);

    // The objects to select in the box of the two corners (a click: the same
    // point twice), added to `objects`; true when `objects` is not empty.
    bool resolveSelection(const Vec<2, int>& cornerA, const Vec<2, int>& cornerB, std::set<ObjectInfo>& objects);
    // The features to highlight along with `selection`, also listed in `ids`
    // (at most MaxIndividualObjs); null when there is nothing to add.
    std::shared_ptr<api::SelectionSet> createCustomHighlightSet(const std::shared_ptr<const api::SelectionSet>& selection,
                                                                std::set<ClassFeatureID>& ids);
    // Parts of these features can be selected on their own (railways
    // and parking rows).
    bool supportsSubSelection(const ObjectInfo& object) const;

private:
    bool ensureValidObjectForSelection(const ObjectInfo& object, std::set<ObjectInfo>& objects);
    void executePoliciesSelection(const Vec<2, int>& position, std::set<ObjectInfo>& objects);
    bool getObjectsToHighlight(const ObjectInfo& object, const Color& color, std::map<ObjectInfo, Color>& objects);
    bool isOnlySelectedFeature(const ClassFeatureID& id) const;

    ClassType classTypeOf(ClassID classId) const;
    std::shared_ptr<api::HighlightingManager> highlightingManager() const;

    QPointer<KvonView> m_view;
    Database* m_database = nullptr;
    bool m_tracking = false;
    Vec<2, int> m_lastPosition{0, 0};
    ObjectInfo m_hoveredObject;
    std::set<ClassID> m_classMask;
    Color m_trackingColor;
    Color m_gizmoSelectionColor;
    int m_gizmoColorCount = -1;
};

} // namespace kvon
