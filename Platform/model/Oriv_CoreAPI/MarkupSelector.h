#pragma once

// Widens a working selection by the features that belong to the selected
// ones: a feature whose ParentGuid names a selected feature goes with it, and
// so on down the chain. Classes without that column have no such children.
// A transform also takes the markups the selected features were made from.

#include <Oriv_Platform/ClassFeatureID.h>

#include <cstdint>

namespace kvon {

class Database;

namespace api {

class InternalSelectionSet;
class SelectionSet;

class MarkupSelector {
public:
    explicit MarkupSelector(const Database* db);
    virtual ~MarkupSelector();
    MarkupSelector(const MarkupSelector&) = delete;
    MarkupSelector& operator=(const MarkupSelector&) = delete;

    // Adds to `set` every feature that must be deleted with its features.
    void GetSelectionSetForDelete(InternalSelectionSet& set) const;
    // Adds to `set` what moves with its features: the markups they were made
    // from (a feature made again from a markup left behind would jump back),
    // then everything that belongs to the set as for deletion.
    void GetSelectionSetForTransform(InternalSelectionSet& set) const;
    // Adds to `set` the features that belong to its features, as for
    // deletion, so that a fit of the view takes in their parts too.
    void GetSelectionSetForZoomTo(InternalSelectionSet& set) const;
    // Fills `out` (replacing it) with the features listeners must be told
    // about when `deleted` goes: the deleted features themselves.
    void GetSelectionSetForNotify(const SelectionSet& deleted, InternalSelectionSet& out) const;
    // Adds to `set` the feature's siblings: every feature, of any class with
    // a ParentGuid column, whose ParentGuid is the feature's own (the
    // feature among them). Nothing for a feature without a parent.
    void SelectSiblings(InternalSelectionSet& set, ClassID classID, int64_t featureID) const;

private:
    const Database* m_db;
};

} // namespace api
} // namespace kvon
