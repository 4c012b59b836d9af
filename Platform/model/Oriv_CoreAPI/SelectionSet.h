#pragma once

// The selection of an open model: per feature class, the ids of the
// selected features (ascending), and which classes may be selected at all.
// Filters are resolved to ids when they are combined, so the selection never
// changes behind the user's back when rows change later.
//
// Changes raise selectionWillChange before and selectionChanged after a
// change that changes something; a change that leaves the selection as it
// was raises nothing. Guarded by a mutex; the notifications are raised
// outside it, on the thread that made the change.

#include <Oriv_CoreAPI/FeatureSet.h>
#include <Oriv_FeatureStore/Expression.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_Platform/Math/BBox.h>

#include <signals.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace kvon {

class Database;

namespace api {

class SelectionSet {
public:
    explicit SelectionSet(const Database* db);
    virtual ~SelectionSet();
    SelectionSet(const SelectionSet&) = delete;
    SelectionSet& operator=(const SelectionSet&) = delete;

    signals::signal<void()> selectionWillChange;
    signals::signal<void()> selectionChanged;
    signals::signal<void()> selectableClassIDsHaveChanged;

    enum CombineOp : int { Replace = 0, Add = 1, Remove = 2, Intersect = 3 };

    // Drops the selection of one class, or of every class (-1).
    void clear(ClassID id = -1);

    // Replace, add, remove or intersect with the given features. Replace
    // sets the whole selection to what is given. Intersect keeps, in the
    // classes the operand speaks for (its classes; every class for
    // combineSet and for combineFilter with -1), only what is also given.
    void combineFeature(int op, ClassID classID, int64_t featureID);
    void combineFeatures(int op, const std::vector<ClassFeatureID>& ids);
    // The rows of the class that match the filter (an empty filter: all).
    // The rows of the class (-1: of every class of the database) that match
    // the filter (an empty filter: all rows). A filter a class cannot use
    // matches none of its rows.
    void combineFilter(int op, ClassID classID, const fdo::Expression& filter);
    void combineSet(int op, const SelectionSet& other);

    // Appends the selected features of a class (-1: all classes, ascending
    // by class then id) to `out`, at most `limit` (0: all); returns how many.
    size_t queryClassFeatureIDs(ClassID id, std::vector<ClassFeatureID>& out, size_t limit = 0) const;
    size_t queryCount(ClassID id = -1) const;
    bool queryIsEmpty(ClassID id = -1) const;
    bool queryContains(const ClassFeatureID& id) const;
    bool queryContainsOnly(ClassID classID, int64_t featureID) const;
    // The classes with a selection, ascending.
    std::vector<ClassID> queryNonEmptyClassIDs() const;
    std::vector<ClassID> getUsedClassIDs() const;
    // The union of the extents of the selected rows (empty when none).
    BBox2d queryExtent() const;
    // The one selected feature; invalid unless exactly one is selected.
    ClassFeatureID getOnlySelectedItem() const;

    // A part of one feature selected on its own: the selection becomes that
    // feature, carrying the part (-1: the feature as a whole). Any other
    // change of the selection drops the part.
    void selectFeaturePart(ClassID classID, int64_t featureID, int64_t partID);
    // The only selected item's part gives way to its whole feature.
    void selectParentFeature();
    // The one selected item with its part (-1 when whole); invalid unless
    // exactly one is selected.
    ObjectInfo getOnlySelectedObject() const;

    // An "ID IN (...)" filter over the selected ids of the class.
    fdo::Expression getFilter(ClassID classID) const;
    FeatureSet getFeatureSet(ClassID classID) const;

    // Every class is selectable unless switched off here. Switching a class
    // off does not change its selection.
    void setSelectableClassID(ClassID classID, bool selectable);
    bool isSelectableClassID(ClassID classID) const;
    // Calls `receiver` with each selectable class of the database, in
    // database order, while it returns true.
    void getSelectableClassIDs(const std::function<bool(ClassID)>& receiver) const;

    const Database* getDatabase() const;

private:
    using Selection = std::map<ClassID, std::set<int64_t>>;

    // Applies `given` (speaking for the classes in `scope`; all classes when
    // `allClasses`) to the selection; raises the notifications outside the
    // lock when the selection changes.
    void combine(int op, const Selection& given, const std::set<ClassID>& scope, bool allClasses);
    void change(const std::function<Selection(const Selection&)>& apply);
    std::vector<int64_t> idsOf(ClassID classID) const;

    const Database* m_db;
    mutable std::mutex m_mutex;
    Selection m_selection;              // no empty sets
    int64_t m_part = -1;                // of the only selected feature
    std::set<ClassID> m_unselectable;
};

} // namespace api
} // namespace kvon
