#pragma once

// A view's feature themes, highest priority first. The tile generator asks
// it for a feature's colour (`featureColor`) on its own threads: the
// enabled theme of the highest priority that colours the feature wins.

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/Color.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace kvon::api {

class ThemingItem;

class Themings {
public:
    using Theme = std::shared_ptr<ThemingItem>;

    Themings();
    ~Themings();
    Themings(const Themings&) = delete;
    Themings& operator=(const Themings&) = delete;

    void addTheme(const Theme& theme);
    // By identifier; false when there is none.
    bool removeTheme(const std::wstring& id);
    // Replaces the theme of the same identifier (adds it when there is none).
    void updateTheme(const Theme& theme);
    // Exchanges the priorities of two themes of the collection.
    bool swapPriorities(const std::wstring& first, const std::wstring& second);
    // True when no theme has the name; otherwise it becomes "<name> (n)" with
    // the lowest free n and the result is false.
    bool ensureUniqueName(std::wstring& name) const;
    // The same rule for any list of names: `taken` says whether one is used.
    static bool EnsureUniqueName(std::wstring& name, const std::function<bool(const std::wstring&)>& taken);
    uint32_t maxPriority() const;
    std::vector<Theme> getThemes() const; // highest priority first
    void clear();

    // The themes of the class (or of every class, -1) must be computed again.
    void onFeaturesChanged(ClassID classId);
    void onFeatureChanged(ClassID classId, int64_t featureId);
    // Recomputes the enabled themes of the class that need it; their classes.
    std::set<ClassID> updateClass(ClassID classId);

    bool featureColor(ClassID classId, int64_t featureId, Color& color) const;
    // The classes some enabled theme colours.
    std::set<ClassID> themedClasses() const;
    // Counts changes, so a view knows it must make tiles again.
    uint64_t changeCount() const;

private:
    void sortLocked();

    mutable std::mutex m_mutex;
    std::vector<Theme> m_themes;
    uint64_t m_changes = 0;
};

} // namespace kvon::api
