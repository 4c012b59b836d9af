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
    virtual std::shared_ptr<Record> process(const T& info, const C& config)
    {
        // Hashing may read the inputs (a rainfall's curve): once each.
        std::wstring objectID = info.getHashID();
        std::wstring configID = config.getHashID();
        if (std::shared_ptr<Record> found = getRecord(AnalysisStore::RecordHashID(objectID, configID)))
            return found;
        auto record = std::make_shared<Record>(std::move(objectID), std::move(configID), run(info, config));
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

    // As hasRecord, but a record this manager read or made is not read
    // again while its file is there; the record is then cached.
    bool holdsRecord(const std::wstring& recordID)
    {
        const std::wstring path = recordPath(recordID);
        return !path.empty() && getRecord(recordID) && File::IsFile(path);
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
        if (readComponent(m_knownObjects, getObjectRoot(), record->getObjectHashID(), object)) {
            package["object"]["ID"] = AnalysisStore::ToUtf8(record->getObjectHashID());
            package["object"]["data"] = std::move(object);
        }
        Dom config;
        if (readComponent(m_knownConfigs, getConfigRoot(), record->getConfigHashID(), config)) {
            package["config"]["ID"] = AnalysisStore::ToUtf8(record->getConfigHashID());
            package["config"]["data"] = std::move(config);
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
        if (package.has("object")) {
            const Dom& object = package["object"]["data"];
            written = AnalysisStore::WriteJson(componentPath(getObjectRoot(), objectHashID), object) && written;
            m_knownObjects[objectHashID] = object;
        }
        if (package.has("config")) {
            const Dom& config = package["config"]["data"];
            written = AnalysisStore::WriteJson(componentPath(getConfigRoot(), configHashID), config) && written;
            m_knownConfigs[configHashID] = config;
        }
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

    // Folders are made once; the check is cheaper than asking to make them.
    static bool makeFolder(const std::wstring& folder)
    {
        return File::IsDir(folder) || File::CheckCreateDirectory(folder);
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
        const std::wstring filePath = recordPath(recordID);
        if (!filePath.empty() && storeComponent(m_knownObjects, getObjectRoot(), record->getObjectHashID(),
                                                [&info] { return info.getObjectMetadata(); })
            && storeComponent(m_knownConfigs, getConfigRoot(), record->getConfigHashID(),
                              [&config] { return config.getConfigData(); })) {
            if (!isSoundRecordFile(filePath, recordID))
                record->toJson(filePath);
            if (m_index)
                m_index->add(record->getObjectHashID(), recordID);
        }
        m_recordCache[recordID] = record;
    }

    // Writes an object or configuration unless its file reads; a damaged file
    // is replaced, a sound one is the first writer's and stays. What this
    // manager wrote or read is known, so its packages need not read it back.
    template <class MakeData>
    bool storeComponent(std::map<std::wstring, Dom>& known, const std::wstring& folder, const std::wstring& hashID,
                        const MakeData& makeData)
    {
        const std::wstring path = componentPath(folder, hashID);
        if (path.empty())
            return false;
        if (known.count(hashID))
            return true;
        Dom existing;
        if (File::IsFile(path) && DomReaderJson::FromFilename(path, existing)) {
            known[hashID] = std::move(existing);
            return true;
        }
        Dom data = makeData();
        AnalysisStore::WriteJson(path, data);
        known[hashID] = std::move(data);
        return true;
    }

    bool readComponent(const std::map<std::wstring, Dom>& known, const std::wstring& folder,
                       const std::wstring& hashID, Dom& data) const
    {
        const auto found = known.find(hashID);
        if (found != known.end()) {
            data = found->second;
            return true;
        }
        const std::wstring path = componentPath(folder, hashID);
        return !path.empty() && File::IsFile(path) && AnalysisStore::ReadJson(path, data, 4);
    }

    bool initFolderHierarchy()
    {
        if (m_root.empty())
            return false;
        for (const std::wstring& folder : {m_root, getObjectRoot(), getConfigRoot(), getRecordRoot()}) {
            if (!makeFolder(folder))
                return false;
        }
        return true;
    }

    void initCachedIndex() { m_index = AnalysisStoreIndex::ForRecordFolder(getRecordRoot()); }

    std::wstring m_root;
    std::shared_ptr<AnalysisStoreIndex> m_index;
    std::map<std::wstring, std::shared_ptr<Record>> m_recordCache;
    std::map<std::wstring, Dom> m_knownObjects;
    std::map<std::wstring, Dom> m_knownConfigs;
};

} // namespace analysis
} // namespace kvon
