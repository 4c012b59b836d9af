#pragma once

// Announces a finished menu edit of a design geometry and tells, while the
// announcement runs, which featurizer took it: several edit gizmos may be
// open on one feature, and only the one holding the edited geometry may
// store it (the others reload once it is stored). Main thread.

namespace kvon {

struct ClassFeatureID;
class DesignGeometryFeaturizerBase;

class DesignGeometryGesture {
public:
    // A change of `kind` (1 alignment, 2 profile) by the edit held in
    // `by` is final (one undo step); a refusal aborts the edit.
    static void announce(const DesignGeometryFeaturizerBase* by, int kind, const ClassFeatureID& id, bool changed);
    // The featurizer of the edit being announced; null outside one.
    static const DesignGeometryFeaturizerBase* owner();
};

} // namespace kvon
