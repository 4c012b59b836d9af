#pragma once

// The index of one store folder: which record ids are stored for each object
// hash id. One index per record folder per process, built from the record
// files the first time a manager opens the folder and shared by every manager
// over it, so opening a manager reads the folder once, not once per manager.

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace kvon {
namespace analysis {

class AnalysisStoreIndex {
public:
    // The index of the record folder, built on first use; null for an empty path.
    static std::shared_ptr<AnalysisStoreIndex> ForRecordFolder(const std::wstring& recordFolder);

    void add(const std::wstring& objectHashID, const std::wstring& recordID);
    std::set<std::wstring> recordsOf(const std::wstring& objectHashID) const;
    std::map<std::wstring, std::set<std::wstring>> entries() const;

private:
    void build(const std::wstring& recordFolder);

    mutable std::mutex m_mutex;
    std::map<std::wstring, std::set<std::wstring>> m_index;
};

} // namespace analysis
} // namespace kvon
