#pragma once

// The stored parts of a cached analysis: the analysed object, its
// configuration, its result and the record that ties them together. Every
// part that names a file is addressed by a GUID-shaped hash id.

#include <Oriv_Json/Dom.h>

#include <memory>
#include <string>

namespace kvon {
namespace analysis {

class IAnalysisComponent {
public:
    virtual ~IAnalysisComponent() = default;
    virtual std::wstring getHashID() const = 0;
    virtual bool fromJson(const std::wstring& path) = 0;
    virtual bool toJson(const std::wstring& path) const = 0;
};

class AssetInfo : public IAnalysisComponent {
public:
    bool toJson(const std::wstring& path) const override;
    virtual Dom getObjectMetadata() const = 0;
};

class Config : public IAnalysisComponent {
public:
    bool toJson(const std::wstring& path) const override;
    virtual Dom getConfigData() const = 0;
};

class AnalysisResult {
public:
    virtual ~AnalysisResult() = default;
    virtual bool fromDom(const Dom& dom) = 0;
    virtual void toDom(Dom& dom) const = 0;
};

namespace AnalysisStore {

// Reads a JSON file; on failure logs "Not able to read the JSON file: " and
// the path at `level`.
bool ReadJson(const std::wstring& path, Dom& dom, int level);
// Tab indentation and CRLF line ends; the file is replaced whole or not at all.
bool WriteJson(const std::wstring& path, const Dom& dom);

// "8-4-4-4-12" hexadecimal digits, optionally in braces: the only names the
// store gives its files and folders, so nothing from a file can reach out of
// its folder.
bool IsGuidShaped(const std::wstring& id);

// The record id of an object and a configuration.
std::wstring RecordHashID(const std::wstring& objectHashID, const std::wstring& configHashID);

// Whether `data` is a record file's object ("object_hash_id",
// "config_hash_id", "result") with GUID-shaped ids whose record id is `recordID`.
// A null result counts as no record.
bool IsSoundRecordData(const Dom& data, const std::wstring& recordID);

std::string ToUtf8(const std::wstring& text);
std::wstring FromUtf8(const std::string& text);

} // namespace AnalysisStore

// A record over the result type R.
template <class R>
class AnalysisRecord : public IAnalysisComponent {
public:
    AnalysisRecord() = default;
    AnalysisRecord(std::wstring objectHashID, std::wstring configHashID, std::shared_ptr<R> result)
        : m_objectHashID(std::move(objectHashID)), m_configHashID(std::move(configHashID)),
          m_result(std::move(result))
    {
    }

    std::wstring getHashID() const override
    {
        return AnalysisStore::RecordHashID(m_objectHashID, m_configHashID);
    }

    bool fromJson(const std::wstring& path) override;

    bool toJson(const std::wstring& path) const override
    {
        return AnalysisStore::WriteJson(path, getRecordData());
    }

    virtual Dom getResultData() const
    {
        Dom dom;
        if (m_result)
            m_result->toDom(dom);
        return dom;
    }

    virtual Dom getRecordData() const
    {
        Dom dom;
        dom["object_hash_id"] = AnalysisStore::ToUtf8(m_objectHashID);
        dom["config_hash_id"] = AnalysisStore::ToUtf8(m_configHashID);
        dom["result"] = getResultData();
        return dom;
    }

    const std::wstring& getObjectHashID() const { return m_objectHashID; }
    const std::wstring& getConfigHashID() const { return m_configHashID; }
    const std::shared_ptr<R>& getResult() const { return m_result; }
    void setObjectHashID(const std::wstring& id) { m_objectHashID = id; }
    void setConfigHashID(const std::wstring& id) { m_configHashID = id; }
    void setResult(std::shared_ptr<R> result) { m_result = std::move(result); }

private:
    std::wstring m_objectHashID;
    std::wstring m_configHashID;
    std::shared_ptr<R> m_result;
};

void LogInvalidRecordFile(const std::wstring& path);

template <class R>
bool AnalysisRecord<R>::fromJson(const std::wstring& path)
{
    Dom dom;
    if (!AnalysisStore::ReadJson(path, dom, 5))
        return false;
    if (!dom.isObject() || !dom.has("object_hash_id") || !dom.has("config_hash_id") || !dom.has("result")
        || !dom["object_hash_id"].isString() || !dom["config_hash_id"].isString()) {
        LogInvalidRecordFile(path);
        return false;
    }
    m_objectHashID = AnalysisStore::FromUtf8(dom["object_hash_id"].asString());
    m_configHashID = AnalysisStore::FromUtf8(dom["config_hash_id"].asString());
    m_result.reset();
    const Dom& result = dom["result"];
    if (result.isNull())
        return true;
    auto fresh = std::make_shared<R>();
    if (!fresh->fromDom(result))
        return false;
    m_result = std::move(fresh);
    return true;
}

} // namespace analysis
} // namespace kvon
