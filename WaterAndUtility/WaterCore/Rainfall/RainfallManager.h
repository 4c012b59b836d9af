#pragma once

// The process-wide keeper of the open model's rainfalls: content items of
// the model's library below "/Rules/DrainageDesign/Rainfall/", addressed by
// identifiers such as "IDF/13DC308D-3D1F-472A-A4A4-5C962DD7BB9D" (a
// catalogue of one or more segments, the first the rainfall type, then the
// name). Identifiers are checked before any path is made of them.

#include <Oriv_StormSeries/RainfallGenerator.h>

#include <signals.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ContentManagement {
class ContentLibrary;
}

namespace kvon {
namespace api {
class CoreModel;
}

class RainfallManager {
public:
    static RainfallManager& Instance();
    virtual ~RainfallManager();

    // The rainfall types and their names; type 0 has none.
    static std::vector<std::pair<solvane::RainfallType, std::wstring>> Types();
    static bool IsValidCatalogID(const std::wstring& catalog);
    static bool IsValidRainfallID(const std::wstring& id);
    static std::wstring RainfallID(const std::wstring& catalog, const std::wstring& name);
    static std::wstring RainfallName(const std::wstring& id);
    static std::wstring ParentCatalog(const std::wstring& id);

    // Binds the model and its content library; false without a model. The
    // binding ends when the model closes or is destroyed.
    bool init(api::CoreModel* model);
    bool isValid() const;
    // Bound to this model with its library (init need not run again).
    bool isBoundTo(const api::CoreModel* model) const;

    virtual bool getRainfalls(std::set<std::wstring>& ids, const std::wstring& catalog,
                              bool includeSubCatalogues) const;
    virtual std::shared_ptr<solvane::Rainfall> getRainfall(const std::wstring& id) const;
    // The rainfall's JSON (getRainfall's toJson), which names the analyses of
    // it; empty when it cannot be read. Kept until the item's file or the
    // manager's rainfalls change.
    std::string getRainfallText(const std::wstring& id) const;
    virtual bool addRainfall(const std::wstring& id, const std::shared_ptr<solvane::Rainfall>& rainfall);
    virtual bool updateRainfall(const std::wstring& id, const std::shared_ptr<solvane::Rainfall>& rainfall);
    virtual bool renameRainfall(const std::wstring& oldId, const std::wstring& newId);
    virtual bool deleteRainfall(const std::wstring& id);
    virtual bool copyRainfall(const std::wstring& source, const std::wstring& target);
    virtual std::wstring getModelDefaultRainfall();
    virtual bool setModelDefaultRainfall(const std::wstring& id);
    virtual bool isModelDefaultRainfall(const std::wstring& id);
    // Makes the rainfall that the drainage rules name the model's default.
    virtual void resetModelDefaultRainfall();
    bool hasLocal(const std::wstring& id) const;

    // For the drainage engine: a copy of the configuration's rainfall item
    // whose "EquationForm" is its script form, in a private temporary folder
    // of the process, with a script parser. False, unchanged, when the item
    // cannot be read or written.
    // The rainfall the pipe-sizing rule of the resource-data folder names;
    // empty when the rule cannot be loaded.
    static std::wstring getDefaultRainfallFromRule(const std::wstring& resourceFolder);

    static bool UpdateRainfallConfigForPraxItem(solvane::RainfallConfig& config);

    signals::signal<void()> rainfallsChanged;

private:
    RainfallManager();
    RainfallManager(const RainfallManager&) = delete;
    RainfallManager& operator=(const RainfallManager&) = delete;

    // The local path of root + id; empty without a library or for a path
    // that would leave the rainfall root.
    std::wstring fullFileName(const std::wstring& id) const;
    void notify();

    // The bound model while it lives and is not closing; null otherwise.
    api::CoreModel* model() const;
    void release(const api::CoreModel* closing);

    std::weak_ptr<api::CoreModel*> m_model;
    std::shared_ptr<ContentManagement::ContentLibrary> m_library;
    signals::connection m_closing;

    struct TextEntry {
        std::wstring path;
        int64_t size = -1;
        int64_t modified = 0;
        uint64_t generation = 0;
        std::string text;
    };
    mutable std::mutex m_textMutex;
    mutable std::map<std::wstring, TextEntry> m_texts;
    // Raised by every change made through the manager and every binding.
    std::atomic<uint64_t> m_generation{0};
};

} // namespace kvon
