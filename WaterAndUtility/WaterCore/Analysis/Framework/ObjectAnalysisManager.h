#pragma once

// The cached analysis of named objects. Each key (a GUID-shaped name, such as
// a feature's GUID) has a sub-folder of "head" holding its head index and the
// package of its last record, from which the store is restored when its
// record file was lost or damaged.

#include "BaseAnalysisManager.h"

#include <Oriv_CoreAPI/CoreModel.h>

namespace kvon {
namespace analysis {

template <class T>
class ObjectAnalysisManager : public BaseAnalysisManager<T> {
    using Base = BaseAnalysisManager<T>;

public:
    using C = typename Base::C;
    using R = typename Base::R;
    using Record = typename Base::Record;

    // Without a model, nothing is created and nothing is stored.
    explicit ObjectAnalysisManager(const api::CoreModel* model)
    {
        if (model)
            initStore(model->getModelDataFolder());
    }

    virtual bool getObjectInfo(const std::wstring& key, T& info) = 0;

    std::shared_ptr<Record> analyze(const std::wstring& key, const C& config)
    {
        T info;
        if (!getObjectInfo(key, info))
            return nullptr;
        std::shared_ptr<Record> record = this->process(info, config);
        if (record && record->getResult())
            updateHead(key, record);
        return record;
    }

    std::shared_ptr<Record> getHeadRecord(const std::wstring& key)
    {
        const std::wstring recordID = getHeadRecordID(key);
        if (recordID.empty() || !explodeHead(key, recordID))
            return nullptr;
        return this->getRecord(recordID);
    }

    const std::wstring& getHeadRoot() const { return m_headRoot; }

    // Makes the record the key's head; the same head twice writes once.
    virtual bool updateHead(const std::wstring& key, const std::shared_ptr<Record>& record)
    {
        const std::wstring folder = keyFolder(key);
        if (folder.empty() || !record || !record->getResult() || !this->makeFolder(folder))
            return false;
        const std::wstring recordID = record->getHashID();
        const std::wstring packagePath = File::ConcatPaths(folder, recordID + L".json");
        const std::wstring headPath = File::ConcatPaths(folder, key + L".json");
        Dom existing, head;
        if (File::IsFile(packagePath) && DomReaderJson::FromFilename(packagePath, existing)
            && File::IsFile(headPath) && DomReaderJson::FromFilename(headPath, head)
            && head["record"].asString() == AnalysisStore::ToUtf8(recordID))
            return true;
        File::ProcessEntries(
            [](const std::wstring& path) {
                File::Remove(path);
                return true;
            },
            folder, L"*.json", 27);
        head = Dom();
        head["record"] = AnalysisStore::ToUtf8(recordID);
        head["object"] = AnalysisStore::ToUtf8(record->getObjectHashID());
        head["config"] = AnalysisStore::ToUtf8(record->getConfigHashID());
        if (!AnalysisStore::WriteJson(headPath, head))
            return false;
        return this->packRecord(packagePath, record);
    }

    // Restores the record from the key's head package unless the store holds it.
    virtual bool explodeHead(const std::wstring& key, const std::wstring& recordID)
    {
        if (this->holdsRecord(recordID))
            return true;
        const std::wstring folder = keyFolder(key);
        if (folder.empty() || !AnalysisStore::IsGuidShaped(recordID))
            return false;
        return this->unpackRecord(File::ConcatPaths(folder, recordID + L".json"));
    }

protected:
    // For managers whose store is not a model's (and for tests of the layer).
    ObjectAnalysisManager() = default;

    void initStore(const std::wstring& modelDataFolder)
    {
        if (modelDataFolder.empty())
            return;
        const std::wstring root =
            File::ConcatPaths(File::ConcatPaths(modelDataFolder, L"Resources/Analysis/"), T::GetRootName());
        this->init(root);
        m_headRoot = File::FixFilename(File::ConcatPaths(root, L"head"));
        initHead();
    }

private:
    std::wstring keyFolder(const std::wstring& key) const
    {
        if (m_headRoot.empty() || !AnalysisStore::IsGuidShaped(key))
            return {};
        return File::FixFilename(File::ConcatPaths(m_headRoot, key));
    }

    std::wstring getHeadRecordID(const std::wstring& key) const
    {
        const std::wstring folder = keyFolder(key);
        if (folder.empty())
            return {};
        Dom head;
        if (!AnalysisStore::ReadJson(File::ConcatPaths(folder, key + L".json"), head, 3))
            return {};
        const std::wstring recordID = AnalysisStore::FromUtf8(head["record"].asString());
        return AnalysisStore::IsGuidShaped(recordID) ? recordID : std::wstring();
    }

    void initHead() { this->makeFolder(m_headRoot); }

    std::wstring m_headRoot;
};

} // namespace analysis
} // namespace kvon
