#pragma once

// The cached analysis over an object type T: a record is computed once per
// (object, configuration) pair and kept in memory and under the store root
// ("object", "config" and "record" folders of hash-named JSON files), so any
// manager over the same folder finds it again, also after the model was
// reopened. T names its configuration and result types (ConfigType,
// ResultType) and its store folder (GetRootName).

#include "AnalysisComponents.h"
#include "AnalysisStoreIndex.h"

#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Log.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace kvon {
namespace analysis {

template <class T>
class BaseAnalysisManager {
public:
    using C = typename T::ConfigType;
    using R = typename T::ResultType;
    using Record = AnalysisRecord<R>;

    BaseAnalysisManager() = default;
    BaseAnalysisManager(const BaseAnalysisManager&) = default;
    BaseAnalysisManager& operator=(const BaseAnalysisManager&) = default;
    virtual ~BaseAnalysisManager() = default;

    bool init(const std::wstring& root)
    {
        m_root = File::FixFilename(root);
        m_index.reset();
        if (!initFolderHierarchy())
            return false;
        initCachedIndex();
        return true;
    }

    const std::wstring& getRoot() const { return m_root; }
    std::wstring getObjectRoot() const { return subFolder(L"object"); }
    std::wstring getConfigRoot() const { return subFolder(L"config"); }
    std::wstring getRecordRoot() const { return subFolder(L"record"); }

    // Never empty. A run that gives no result is returned as it is and
    // neither written nor cached, so the next call runs again.
    std::shared_ptr<Record> process(const T& info, const C& config)
    {
        if (std::shared_ptr<Record> found = getRecord(info, config))
            return found;
        auto record = std::make_shared<Record>(info.getHashID(), config.getHashID(), run(info, config));
        if (record->getResult())
            cacheRecord(info, config, record);
        return record;
    }

    std::shared_ptr<Record> getRecord(const T& info, const C& config)
    {
        return getRecord(AnalysisStore::RecordHashID(info.getHashID(), config.getHashID()));
    }

    // A stored record without result counts as absent.
    std::shared_ptr<Record> getRecord(const std::wstring& recordID)
    {
        auto cached = m_recordCache.find(recordID);
        if (cached != m_recordCache.end())
            return cached->second;
        if (!AnalysisStore::IsGuidShaped(recordID))
            return nullptr;
        const std::wstring path = recordPath(recordID);
        if (path.empty() || !File::IsFile(path))
            return nullptr;
        auto record = std::make_shared<Record>();
        if (!record->fromJson(path) || !record->getResult())
            return nullptr;
        if (record->getHashID() != recordID) {
            LogInvalidRecordFile(path);
            return nullptr;
        }
        m_recordCache[recordID] = record;
        return record;
    }

    // The record file exists and holds a result for that id.
    bool hasRecord(const std::wstring& recordID) const
    {
        return isSoundRecordFile(recordPath(recordID), recordID);
    }

    bool getObject(T& info, const std::wstring& objectHashID) const
    {
        const std::wstring path = componentPath(getObjectRoot(), objectHashID);
        return !path.empty() && info.fromJson(path);
    }

    bool getConfig(C& config, const std::wstring& configHashID) const
    {
        const std::wstring path = componentPath(getConfigRoot(), configHashID);
        return !path.empty() && config.fromJson(path);
    }

    // The record with its object and configuration, when their files read,
    // in one file.
    bool packRecord(const std::wstring& path, const std::shared_ptr<Record>& record) const
    {
        if (!record || !record->getResult())
            return false;
        Dom package;
        package["record"]["ID"] = AnalysisStore::ToUtf8(record->getHashID());
        package["record"]["data"] = record->getRecordData();
        Dom object;
        const std::wstring objectPath = componentPath(getObjectRoot(), record->getObjectHashID());
        if (!objectPath.empty() && File::IsFile(objectPath) && AnalysisStore::ReadJson(objectPath, object, 4)) {
            package["object"]["ID"] = AnalysisStore::ToUtf8(record->getObjectHashID());
            package["object"]["data"] = object;
        }
        Dom config;
        const std::wstring configPath = componentPath(getConfigRoot(), record->getConfigHashID());
        if (!configPath.empty() && File::IsFile(configPath) && AnalysisStore::ReadJson(configPath, config, 4)) {
            package["config"]["ID"] = AnalysisStore::ToUtf8(record->getConfigHashID());
            package["config"]["data"] = config;
        }
        return AnalysisStore::WriteJson(path, package);
    }

    // Writes the package's record, object and configuration into the store,
    // replacing their files. A package whose ids are not GUID-shaped, or
    // whose record id does not follow from its object and config ids, writes
    // nothing: the ids name the files.
    bool unpackRecord(const std::wstring& path)
    {
        Dom package;
        if (!AnalysisStore::ReadJson(path, package, 5))
            return false;
        const std::wstring recordID = AnalysisStore::FromUtf8(package["record"]["ID"].asString());
        const Dom& data = package["record"]["data"];
        bool sound = package["record"]["ID"].isString() && isSoundRecordData(data, recordID);
        const std::wstring objectHashID = AnalysisStore::FromUtf8(data["object_hash_id"].asString());
        const std::wstring configHashID = AnalysisStore::FromUtf8(data["config_hash_id"].asString());
        if (sound && package.has("object"))
            sound = AnalysisStore::FromUtf8(package["object"]["ID"].asString()) == objectHashID;
        if (sound && package.has("config"))
            sound = AnalysisStore::FromUtf8(package["config"]["ID"].asString()) == configHashID;
        if (!sound || m_root.empty()) {
            KVON_LOG(Log::Error, "Invalid analysis package JSON file: " << File::FixFilename(path));
            return false;
        }
        std::lock_guard<std::mutex> lock(s_recordCacheMutex);
        bool written = AnalysisStore::WriteJson(recordPath(recordID), data);
        if (package.has("object"))
            written = AnalysisStore::WriteJson(componentPath(getObjectRoot(), objectHashID), package["object"]["data"])
                && written;
        if (package.has("config"))
            written = AnalysisStore::WriteJson(componentPath(getConfigRoot(), configHashID), package["config"]["data"])
                && written;
        return written;
    }

    // Serialises the write-back of records into a store folder across all
    // managers of the object type.
    inline static std::mutex s_recordCacheMutex;

protected:
    virtual std::shared_ptr<R> run(const T& info, const C& config) = 0;

    std::wstring recordPath(const std::wstring& recordID) const
    {
        return componentPath(getRecordRoot(), recordID);
    }

    // The file of a hash id in a store folder; empty for an id that is not
    // GUID-shaped or without a store.
    static std::wstring componentPath(const std::wstring& folder, const std::wstring& hashID)
    {
        if (folder.empty() || !AnalysisStore::IsGuidShaped(hashID))
            return {};
        return File::FixFilename(File::ConcatPaths(folder, hashID + L".json"));
    }

    // Ids that follow from each other and a result that R reads.
    static bool isSoundRecordData(const Dom& data, const std::wstring& recordID)
    {
        return AnalysisStore::IsSoundRecordData(data, recordID) && R().fromDom(data["result"]);
    }

    static bool isSoundRecordFile(const std::wstring& path, const std::wstring& recordID)
    {
        Dom dom;
        return !path.empty() && File::IsFile(path) && AnalysisStore::ReadJson(path, dom, 5)
            && isSoundRecordData(dom, recordID);
    }

private:
    std::wstring subFolder(const wchar_t* name) const
    {
        return m_root.empty() ? std::wstring() : File::FixFilename(File::ConcatPaths(m_root, name));
    }

    void cacheRecord(const T& info, const C& config, const std::shared_ptr<Record>& record)
    {
        std::lock_guard<std::mutex> lock(s_recordCacheMutex);
        const std::wstring recordID = record->getHashID();
        const std::wstring objectPath = componentPath(getObjectRoot(), record->getObjectHashID());
        const std::wstring configPath = componentPath(getConfigRoot(), record->getConfigHashID());
        const std::wstring filePath = recordPath(recordID);
        if (!objectPath.empty() && !configPath.empty() && !filePath.empty()) {
            Dom existing;
            // A damaged file is replaced; a sound one is the first writer's and stays.
            if (!File::IsFile(objectPath) || !DomReaderJson::FromFilename(objectPath, existing))
                info.toJson(objectPath);
            if (!File::IsFile(configPath) || !DomReaderJson::FromFilename(configPath, existing))
                config.toJson(configPath);
            if (!isSoundRecordFile(filePath, recordID))
                record->toJson(filePath);
            if (m_index)
                m_index->add(record->getObjectHashID(), recordID);
        }
        m_recordCache[recordID] = record;
    }

    bool initFolderHierarchy()
    {
        if (m_root.empty())
            return false;
        for (const std::wstring& folder : {m_root, getObjectRoot(), getConfigRoot(), getRecordRoot()}) {
            if (!File::CheckCreateDirectory(folder))
                return false;
        }
        return true;
    }

    void initCachedIndex() { m_index = AnalysisStoreIndex::ForRecordFolder(getRecordRoot()); }

    std::wstring m_root;
    std::shared_ptr<AnalysisStoreIndex> m_index;
    std::map<std::wstring, std::shared_ptr<Record>> m_recordCache;
};

} // namespace analysis
} // namespace kvon
