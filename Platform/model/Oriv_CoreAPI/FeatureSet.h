#pragma once

// The selected features of one class: a snapshot of their ids, ascending.

#include <Oriv_FeatureStore/Expression.h>
#include <Oriv_Platform/ClassFeatureID.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kvon {
namespace api {

class FeatureSet {
public:
    // The combine operations of selection sets.
    enum OperationType : int { Replace = 0, Add = 1, Remove = 2, Intersect = 3 };

    FeatureSet() = default;
    FeatureSet(ClassID classID, std::vector<int64_t> ascendingIds);

    ClassID getClassID() const { return m_classID; }
    // Appends up to `limit` ids (0: all) to `out`; returns how many.
    size_t queryFeatureIDs(std::vector<int64_t>& out, size_t limit = 0) const;
    size_t queryCount() const { return m_ids.size(); }
    bool queryIsEmpty() const { return m_ids.empty(); }
    bool queryContains(int64_t id) const;
    // An "ID IN (...)" filter over the ids (matches nothing when empty).
    fdo::Expression getFilter() const;

private:
    ClassID m_classID = -1;
    std::vector<int64_t> m_ids;
};

} // namespace api
} // namespace kvon
