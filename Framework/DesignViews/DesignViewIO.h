#pragma once

// Reads and writes design views as JSON files. Presets ship in the preset
// folder and are only read; the user folder holds the custom views and, per
// changed preset, a file of that preset's changed values.
//
// Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

class Dom;
class DesignView;
class DesignViewAttributes;

class DesignViewIO {
public:
    static constexpr const char* SchemaVersion = "1.0.0";

    // The application's "Views/" folders of its resource data and user data.
    explicit DesignViewIO(DesignViewAttributes* registry);
    DesignViewIO(DesignViewAttributes* registry, const std::wstring& presetDir, const std::wstring& userDir);

    // Presets with the user's changes, then (when asked) the custom views;
    // custom views first, each kind by ascending priority, equal priorities
    // in folder order.
    std::vector<std::unique_ptr<DesignView>> loadDesignViews(bool includeCustomViews) const;
    // Writes (or removes) the user file of a dirty view and clears its flag.
    // False when the write failed; the view then stays dirty.
    bool saveDesignView(DesignView* view) const;
    bool hasCustomFile(const DesignView* view) const;
    bool removeCustomFile(const DesignView* view) const;
    std::wstring getUserDir() const { return m_userDir; }
    std::wstring getPresetDir() const { return m_presetDir; }

private:
    std::vector<std::unique_ptr<DesignView>> loadPresetDesignViews() const;
    std::vector<std::unique_ptr<DesignView>> loadCustomDesignViews() const;
    DesignView* createFromFile(const std::wstring& path) const;
    bool readConfigFile(Dom& value, const std::wstring& path) const;
    static void iterateConfigProperties(const Dom& root,
                                        const std::function<void(const std::string&, const Dom&)>& handler);
    void updateDesignViewFromFile(DesignView* view, const std::wstring& path) const;
    std::wstring getUri(const DesignView* view) const;
    bool isPresetFile(const std::wstring& fileName) const;

    std::wstring m_presetDir;
    std::wstring m_userDir;
    DesignViewAttributes* m_registry;
};

} // namespace kvon
