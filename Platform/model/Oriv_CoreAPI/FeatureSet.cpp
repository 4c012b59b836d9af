#include "FeatureSet.h"

#include <algorithm>

namespace kvon {
namespace api {

FeatureSet::FeatureSet(ClassID classID, std::vector<int64_t> ascendingIds)
    : m_classID(classID)
    , m_ids(std::move(ascendingIds))
{
}

size_t FeatureSet::queryFeatureIDs(std::vector<int64_t>& out, size_t limit) const
{
    const size_t count = limit == 0 ? m_ids.size() : std::min(limit, m_ids.size());
    out.insert(out.end(), m_ids.begin(), m_ids.begin() + std::ptrdiff_t(count));
    return count;
}

bool FeatureSet::queryContains(int64_t id) const
{
    return std::binary_search(m_ids.begin(), m_ids.end(), id);
}

fdo::Expression FeatureSet::getFilter() const
{
    // An empty IN list must match nothing, never "all rows".
    if (m_ids.empty())
        return fdo::Expression::None();
    return fdo::Expression::CreateInFilter(L"ID", m_ids);
}

} // namespace api
} // namespace kvon
