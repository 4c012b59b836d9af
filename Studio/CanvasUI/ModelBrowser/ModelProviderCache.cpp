#include "ModelProviderCache.h"

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Log.h>

#include <algorithm>

namespace kvon {

namespace {

bool providerCacheHasModelId(const ModelProviderCache::Records& records, int32_t modelId)
{
    return std::any_of(records.begin(), records.end(), [modelId](const std::shared_ptr<ModelData>& record) {
        return record && record->modelId == modelId;
    });
}

} // namespace

ModelProviderCache::ModelProviderCache(const std::wstring& fileName, const std::wstring& folder)
    : m_fileName(fileName)
    , m_folder(folder)
{
    if (!File::IsDir(m_folder))
        File::CheckCreateDirectory(m_folder);
}

ModelProviderCache::ModelProviderCache(const ModelProviderCache& other)
    : m_fileName(other.m_fileName)
    , m_folder(other.m_folder)
    , m_records(other.getModels())
{
}

ModelProviderCache::~ModelProviderCache() = default;

void ModelProviderCache::initialize()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    Dom value;
    if (!DomReaderJson::FromFilename(getCacheFileUri(), value) || !value.isArray())
        return;
    for (const Dom& element : value.array()) {
        std::shared_ptr<ModelData> record = createModelData();
        record->fromJson(element);
        m_records.push_back(std::move(record));
    }
}

ModelProviderCache::Records ModelProviderCache::getModels() const
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_records;
}

bool ModelProviderCache::addModels(const Records& records)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (const std::shared_ptr<ModelData>& record : records)
        if (record && !providerCacheHasModelId(m_records, record->modelId))
            m_records.push_back(record);
    return writeCacheFile();
}

bool ModelProviderCache::removeModels(const Records& records)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_records.erase(std::remove_if(m_records.begin(), m_records.end(),
                                   [&records](const std::shared_ptr<ModelData>& cached) {
                                       return cached && providerCacheHasModelId(records, cached->modelId);
                                   }),
                    m_records.end());
    return writeCacheFile();
}

bool ModelProviderCache::updateModels(const Records& records)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    Records replacements;
    for (const std::shared_ptr<ModelData>& record : records) {
        if (record && providerCacheHasModelId(m_records, record->modelId))
            replacements.push_back(record);
        else
            KVON_LOG(Log::Warning, "Update called for not existing model");
    }
    m_records.erase(std::remove_if(m_records.begin(), m_records.end(),
                                   [&replacements](const std::shared_ptr<ModelData>& cached) {
                                       return cached && providerCacheHasModelId(replacements, cached->modelId);
                                   }),
                    m_records.end());
    m_records.insert(m_records.end(), replacements.begin(), replacements.end());
    return writeCacheFile();
}

std::wstring ModelProviderCache::getCacheFileUri() const
{
    return File::ConcatPaths(m_folder, m_fileName);
}

bool ModelProviderCache::writeCacheFile() const
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!File::IsDir(m_folder))
        File::CheckCreateDirectory(m_folder);
    Dom value = Dom::Array();
    for (const std::shared_ptr<ModelData>& record : m_records)
        if (record)
            value.append(record->toJson());
    return DomWriterJson::ToFilename(getCacheFileUri(), value, "\t", "\r\n");
}

std::shared_ptr<ModelData> ModelProviderCache::createModelData() const
{
    return std::make_shared<ModelData>();
}

std::shared_ptr<ModelData> FendraModelProviderCache::createModelData() const
{
    return std::make_shared<FendraModelData>();
}

} // namespace kvon
