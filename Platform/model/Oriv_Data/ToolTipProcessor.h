#pragma once

// Tooltips of features. A class's tooltip template is the text file
// "ClassTooltips/<class name>.txt" of the files folder (versioned: undo
// restores it); "{Column}" in a template is replaced by the feature's value, HTML-escaped.
// Templates are cached; clearCache() drops the cache after the files changed.

#include <Oriv_Platform/ClassFeatureID.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace kvon {

class Database;

class ToolTipProcessor {
public:
    // Display unit text of a unit type (may be empty: values as stored).
    using UnitCallback = std::function<std::wstring(int unitType)>;

    explicit ToolTipProcessor(const Database* db);

    std::wstring getClassToolTip(ClassID classID) const;
    bool setClassToolTip(ClassID classID, const std::wstring& text);
    // The template of the feature's data source (its tooltip), else the
    // class's, filled with the feature's values; empty when neither has one
    // or the feature does not exist.
    std::wstring getToolTip(const ClassFeatureID& id, const UnitCallback& units = {}) const;
    // `text` used as the template instead of the class's.
    std::wstring getToolTip(const ClassFeatureID& id, const std::wstring& text,
                            const UnitCallback& units = {}) const;
    void clearCache();
    // The link the data source that imported the feature keeps; empty for
    // a sketched feature or a source without one.
    std::wstring sourceLink(const ClassFeatureID& id) const;

private:
    std::wstring templatePath(ClassID classID) const;
    // The tooltip the data source that imported the feature keeps; empty
    // for a sketched feature or a source without one.
    std::wstring sourceToolTip(const ClassFeatureID& id) const;
    // A value of the stored settings of the feature's data source.
    std::wstring sourceSetting(const ClassFeatureID& id, const char* key) const;
    const Database* m_db;
    mutable std::mutex m_mutex;
    mutable std::map<ClassID, std::wstring> m_cache;
};

} // namespace kvon
