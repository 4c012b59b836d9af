#pragma once

// The cross sections of component roads from their styles, for the tile
// mesh generator: a component (assembly) style, its instanced text, or a
// street whose componentStyle names one, laid out by the cross-section
// engine, each part in its material's colour. A style that names no
// assembly gives no section (the road is drawn as a ribbon); one that
// cannot be built is logged once.
//
// Generation threads ask at once and the style cache has no lock of its
// own: this object owns its cache and locks it. Each style id is resolved
// once and remembered.

#include <Oriv_CrossSectionGeometry/Toolkit.h>
#include <Oriv_Generator/TileMeshGenerator.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace kvon {

class FeatureStyleColors;
class StyleCache;

class ComponentRoadSections {
public:
    // Styles from the styles library of `stylesFolder` (empty: the content
    // manager's top library); part colours from `colors`.
    ComponentRoadSections(const std::wstring& stylesFolder, std::shared_ptr<const FeatureStyleColors> colors);
    ~ComponentRoadSections();
    ComponentRoadSections(const ComponentRoadSections&) = delete;
    ComponentRoadSections& operator=(const ComponentRoadSections&) = delete;

    // Any thread.
    bool sectionOf(const std::wstring& styleId, TileMeshGenerator::RoadSection& section) const;

    // A provider for TileMeshGenerator::setRoadSectionProvider that keeps
    // `sections` alive as long as the generator holds it.
    static TileMeshGenerator::RoadSectionProvider Provider(std::shared_ptr<const ComponentRoadSections> sections);

private:
    // Under m_mutex.
    std::optional<TileMeshGenerator::RoadSection> resolve(const std::wstring& styleId) const;

    mutable std::mutex m_mutex;
    std::unique_ptr<StyleCache> m_cache;
    vrex::api::ComponentModel::Toolkit m_toolkit;
    std::shared_ptr<const FeatureStyleColors> m_colors;
    mutable std::map<std::wstring, std::optional<TileMeshGenerator::RoadSection>> m_sections;
};

} // namespace kvon
