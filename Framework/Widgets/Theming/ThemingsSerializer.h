#pragma once

// Writes theme files (one per theme, "<id>.json" in the kind's folder of the
// model's unversioned data) and export files; removes theme files.

#include <memory>
#include <string>
#include <vector>

namespace kvon {

class KvonDocument;
namespace api {
class ATheme;
}

class ThemingsSerializer {
public:
    // "<unversioned data>Theming/<kind>/"; empty without a document or model.
    static std::wstring ThemingFolder(const KvonDocument* document, const std::wstring& kind);
    // Whether an identifier can name a theme file: letters, digits, '-', '_'.
    static bool IsFileSafeId(const std::wstring& id);

    static bool Write(const api::ATheme* theme, const KvonDocument* document, const std::wstring& kind);
    // Every theme, each on its own; true when all were written.
    static bool Write(const std::vector<std::shared_ptr<api::ATheme>>& themes, const KvonDocument* document,
                      const std::wstring& kind);
    // An export file: the themes in order, priorities 1, 2, ... and the
    // number of buckets the data supports where the range check says so.
    static bool Export(const std::vector<std::shared_ptr<api::ATheme>>& themes, const std::wstring& path);
    static bool Remove(const api::ATheme* theme, const KvonDocument* document, const std::wstring& kind);
};

} // namespace kvon
