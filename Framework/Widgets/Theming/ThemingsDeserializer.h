#pragma once

// Reads theme files, export files and the older single-file storage of a
// kind into themes made by the theme factory.

#include <functional>
#include <memory>
#include <string>

namespace kvon {

class Database;
class KvonDocument;
namespace api {
class ATheme;
}

class ThemingsDeserializer {
public:
    using Collect = std::function<bool(const std::shared_ptr<api::ATheme>&)>;

    // A theme file; its identifier is the file's base name. Null when the
    // file cannot be read or holds no theme (it is then set aside).
    static std::shared_ptr<api::ATheme> ReadTheme(const std::wstring& path, const KvonDocument* document);
    // Every "*.json" of the kind's folder, by name; true when each gave a theme.
    static bool ReadFolder(const std::wstring& kind, const KvonDocument* document, const Collect& collect);
    // An export file; each theme gets a new identifier. False when the file
    // cannot be read, holds no "Thematics" or a collecting function says no.
    static bool ImportFromFile(const std::wstring& path, const KvonDocument* document, const Collect& collect);
    // The older storage: JSON, else the ".xml" file of the same name. False
    // when neither reads or it holds no "Thematics".
    static bool Read(const std::wstring& path, const Database* db, const Collect& collect);
};

} // namespace kvon
