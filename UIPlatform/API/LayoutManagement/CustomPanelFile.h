#pragma once

#include <Oriv_Json/Dom.h>

#include <string>
#include <utility>
#include <vector>

namespace kvon {

// The file of properties that users added to panels ("CustomPanelSchema.json"
// in the stack's root path), shared by every templates collection:
// "AssetList" / collection key / "Panels" / panel tag / property name.
// A file that cannot be read as a JSON object is never overwritten: before
// a write it is renamed aside and the rename is logged.
class CustomPanelFile {
public:
    // Panel tag with the names of its custom properties, in template order.
    using PanelProperties = std::vector<std::pair<std::string, std::vector<std::string>>>;

    explicit CustomPanelFile(std::wstring path) : m_path(std::move(path)) {}

    const std::wstring& path() const { return m_path; }

    // True when the file was read and holds an object; `root` is null otherwise.
    bool read(Dom& root) const;
    // Member names under "AssetList" / key / "Panels" / tag, in file order.
    static std::vector<std::string> propertyNames(const Dom& root, const std::string& key, const std::string& tag);

    // Replaces the key's "Panels" object; with no custom property at all the
    // key is removed. True when the file was written.
    bool store(const std::string& key, const PanelProperties& panels);
    // Removes the key from "AssetList". True when the file was written.
    bool reset(const std::string& key);

    // Where the last write put an unreadable file aside; empty when it did not.
    const std::wstring& keptAsidePath() const { return m_keptAside; }

private:
    bool readForUpdate(Dom& root);
    bool write(const Dom& root);

    std::wstring m_path;
    std::wstring m_keptAside;
};

} // namespace kvon
