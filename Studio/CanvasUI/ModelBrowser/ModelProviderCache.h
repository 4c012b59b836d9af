#pragma once

// A cloud provider's records in memory and in a JSON file (an array of the
// records' own JSON objects, tab indentation, CR LF line ends), so that the
// home screen shows the provider's models at once on the next start. Two
// records are the same model when their model ids are equal.
//
// Every operation takes the cache's lock; the records handed out are the
// cache's own objects.

#include <Framework/ModelData/ModelData.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kvon {

class ModelProviderCache {
public:
    using Records = std::vector<std::shared_ptr<ModelData>>;

    // Creates the folder when it is missing; the records start empty.
    ModelProviderCache(const std::wstring& fileName, const std::wstring& folder);
    // Shares the other's records; a new lock.
    ModelProviderCache(const ModelProviderCache& other);
    ModelProviderCache& operator=(const ModelProviderCache&) = delete;
    virtual ~ModelProviderCache();

    // Appends the file's records (missing or malformed file: nothing).
    void initialize();
    Records getModels() const;
    // Each write rewrites the whole file and returns whether that worked.
    bool addModels(const Records& records);
    bool removeModels(const Records& records);
    // Known records are replaced and move to the end; unknown ones are
    // skipped with a warning.
    bool updateModels(const Records& records);
    std::wstring getCacheFileUri() const;

protected:
    bool writeCacheFile() const;
    virtual std::shared_ptr<ModelData> createModelData() const;

private:
    std::wstring m_fileName;
    std::wstring m_folder;
    Records m_records;
    mutable std::recursive_mutex m_lock;
};

// Reads its records back as cloud-project records.
class FendraModelProviderCache : public ModelProviderCache {
public:
    using ModelProviderCache::ModelProviderCache;

protected:
    std::shared_ptr<ModelData> createModelData() const override;
};

} // namespace kvon
