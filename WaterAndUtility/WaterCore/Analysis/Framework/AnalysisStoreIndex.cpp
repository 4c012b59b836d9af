#include "AnalysisStoreIndex.h"

#include "AnalysisComponents.h"

#include <Oriv_Platform/Files/File.h>

namespace kvon {
namespace analysis {

std::shared_ptr<AnalysisStoreIndex> AnalysisStoreIndex::ForRecordFolder(const std::wstring& recordFolder)
{
    if (recordFolder.empty())
        return nullptr;
    static std::mutex registryMutex;
    static std::map<std::wstring, std::shared_ptr<AnalysisStoreIndex>> registry;
    const std::wstring key = File::NormalizedPathString(recordFolder, true);
    std::lock_guard<std::mutex> lock(registryMutex);
    std::shared_ptr<AnalysisStoreIndex>& index = registry[key];
    if (!index) {
        index = std::make_shared<AnalysisStoreIndex>();
        index->build(recordFolder);
    }
    return index;
}

void AnalysisStoreIndex::build(const std::wstring& recordFolder)
{
    if (!File::IsDir(recordFolder))
        return;
    File::ProcessEntries(
        [this](const std::wstring& path) {
            Dom dom;
            if (!AnalysisStore::ReadJson(path, dom, 5) || !dom["object_hash_id"].isString())
                return true; // one bad file must not hide the records after it
            add(AnalysisStore::FromUtf8(dom["object_hash_id"].asString()), File::BaseName(path));
            return true;
        },
        recordFolder, L"*.json", 27);
}

void AnalysisStoreIndex::add(const std::wstring& objectHashID, const std::wstring& recordID)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_index[objectHashID].insert(recordID);
}

std::set<std::wstring> AnalysisStoreIndex::recordsOf(const std::wstring& objectHashID) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_index.find(objectHashID);
    return it == m_index.end() ? std::set<std::wstring>() : it->second;
}

std::map<std::wstring, std::set<std::wstring>> AnalysisStoreIndex::entries() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_index;
}

} // namespace analysis
} // namespace kvon
