#pragma once

// Draws drainage structures, culverts and bridge parts in the tiles from
// their family's generated geometry. A row's family is its style (a family
// id of the class's content domain, or a parametric style naming one), its
// size the "PartSizeId" column; its dimension columns override the size's
// values by the table of its class (ParametricPartMesher.cpp). Rows of one
// family and size in a tile are one batch (`getMultipleSFF`). A point row is
// placed at its point, turned by "ModelRotateZ" (degrees, counter-clockwise);
// a line row lies along its line from its first point, and takes the line's
// length as "Length" when its own column gives none. A row whose family,
// size or geometry fails keeps its marker; each failing size is logged once.
// Culverts of families without geometry are drawn as their barrels, end
// structures of "EndTreatment" families as their headwall, wingwalls or
// flared end section, from the size's values and the row's columns.

#include <Oriv_Generator/TilePartMesher.h>

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace ContentManagement {
class PartsManager;
}

namespace kvon {

class Dom;
class ParametricInstanceManager;
class StyleCache;
struct SffMesh;

class ParametricPartMesher : public TilePartMesher {
public:
    // The folders of the model's parametric instance manager; the styles
    // folder finds parametric styles (empty: family ids only).
    ParametricPartMesher(std::wstring modelFolder, std::wstring resourcesFolder, std::wstring cacheFolder,
                         std::wstring stylesFolder = std::wstring());
    ~ParametricPartMesher() override;

    bool drawsClass(ClassType type) const override;
    std::vector<std::wstring> numberColumns(ClassType type) const override;
    std::vector<std::wstring> textColumns(ClassType type) const override;
    std::vector<Mesh> meshRows(ClassType type, const std::vector<Row>& rows) const override;
    // Whether the style of a row of the class names a family it can draw.
    bool namesFamily(ClassType type, const std::wstring& style) const;
    // The generated triangles of one size of the family a style names in a
    // content domain, in the family's own coordinates; `params` override the
    // size's values. Null when the family, the size or its geometry fails
    // (each logged once).
    std::shared_ptr<const SffMesh> familyMesh(const std::wstring& domain, const std::wstring& style,
                                              const std::wstring& size, const Dom& params) const;

    // The content domain of a part class; empty for other classes.
    static std::wstring ContentDomainOf(ClassType type);
    // Column -> family parameter of a class, in metres and degrees.
    static const std::map<std::wstring, std::string>& DimensionColumns(ClassType type);

private:
    struct Family {
        std::string name; // the family folder the worker finds
        std::set<std::string> sizes;
        // A culvert family's barrels by size, in metres: culverts are drawn
        // from these (the families carry no geometry of their own).
        struct Barrel {
            double rise = 0.0, span = 0.0, spacing = 0.0;
        };
        std::map<std::string, Barrel> barrels;
        int barrelCount = 1;
        bool circular = true;
        // An end-treatment family's sizes, in metres and degrees: end
        // structures are drawn from these (our families carry no geometry).
        struct EndTreatment {
            int form = 0; // 1 headwall, 2 with wingwalls, 3 flared end section
            double diameter = 0.0, height = 0.0, width = 0.0, thickness = 0.0, base = 0.0, wingLength = 0.0,
                   flare = 0.0, frontHeight = 0.0;
            // The barrels through the headwall and the second wingwall.
            int barrelCount = 1;
            double barrelOffset = 0.0, barrelSpacing = 0.0, wingLength2 = 0.0, flare2 = 0.0, frontHeight2 = 0.0;
        };
        std::map<std::string, EndTreatment> endTreatments;
    };
    // Under m_mutex.
    const Family* family(const std::wstring& domain, const std::wstring& style) const;
    std::shared_ptr<ParametricInstanceManager> instanceManager(const std::wstring& domain) const;
    std::shared_ptr<const SffMesh> mesh(const std::wstring& path) const;
    void logOnce(const std::wstring& key, const std::wstring& message) const;

    std::wstring m_modelFolder, m_resourcesFolder, m_cacheFolder, m_stylesFolder;
    mutable std::mutex m_mutex;
    mutable std::map<std::wstring, std::shared_ptr<ContentManagement::PartsManager>> m_parts;
    mutable std::map<std::pair<std::wstring, std::wstring>, std::unique_ptr<Family>> m_families;
    mutable std::unique_ptr<StyleCache> m_styles;
    mutable std::map<std::pair<std::thread::id, std::wstring>, std::shared_ptr<ParametricInstanceManager>> m_managers;
    mutable std::map<std::wstring, std::shared_ptr<const SffMesh>> m_meshes;
    mutable std::set<std::wstring> m_logged;
};

} // namespace kvon
