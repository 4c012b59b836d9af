#pragma once

// Engine ids (feature GUID texts) to feature ids, one mapper per model,
// shared by every adapter of that model for the process. Entries are never
// cleared: an adapter built later only adds, and a feature added again
// replaces its entry, so adapters still alive keep mapping. Any thread.

#include <Oriv_Platform/ClassFeatureID.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace kvon {

class GuidToClassFeatureIdMapper {
public:
    // The mapper of the model whose data folder is `modelKey`; null for an
    // empty key.
    static std::shared_ptr<GuidToClassFeatureIdMapper> GetMapperForModel(const std::wstring& modelKey);

    // False for an empty GUID or an invalid id.
    bool add(const std::wstring& guid, const ClassFeatureID& id);
    // (-1, -1) for a GUID never added.
    ClassFeatureID get(const std::wstring& guid) const;
    size_t size() const;

private:
    mutable std::mutex m_mutex;
    std::map<std::wstring, ClassFeatureID> m_ids;
};

} // namespace kvon
