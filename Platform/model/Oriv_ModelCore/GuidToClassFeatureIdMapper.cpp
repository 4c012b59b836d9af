#include "GuidToClassFeatureIdMapper.h"

namespace kvon {

std::shared_ptr<GuidToClassFeatureIdMapper> GuidToClassFeatureIdMapper::GetMapperForModel(const std::wstring& modelKey)
{
    static std::mutex mutex;
    static std::map<std::wstring, std::shared_ptr<GuidToClassFeatureIdMapper>> mappers;
    if (modelKey.empty())
        return nullptr;
    std::lock_guard<std::mutex> lock(mutex);
    auto& mapper = mappers[modelKey];
    if (!mapper)
        mapper = std::make_shared<GuidToClassFeatureIdMapper>();
    return mapper;
}

bool GuidToClassFeatureIdMapper::add(const std::wstring& guid, const ClassFeatureID& id)
{
    if (guid.empty() || !id.isValid())
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_ids[guid] = id;
    return true;
}

ClassFeatureID GuidToClassFeatureIdMapper::get(const std::wstring& guid) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_ids.find(guid);
    return it == m_ids.end() ? ClassFeatureID() : it->second;
}

size_t GuidToClassFeatureIdMapper::size() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_ids.size();
}

} // namespace kvon
