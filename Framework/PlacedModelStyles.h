#pragma once

// The models that instanced model styles place, for the tile mesh
// generator: a point feature (a tree, street furniture) whose style is an
// instanced model style is drawn as that style's model at its point, with
// the style's transform about its anchor and the style's levels of detail.
// The model file is found through the model's resource folders (the model's
// own content, the libraries' shared assets) and read once, through the
// mesh kept beside the model (PlacedModelCache). A style whose model cannot
// be drawn is logged once; its features keep their markers.
//
// Generation threads ask at once: the object owns its style cache and
// locks it; each style id is resolved once and remembered.

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Platform/Files/PathResolver.h>
#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Mat.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace kvon {

class StyleCache;
struct InstancedModelStyle;
struct ModelMeshOptions;

class PlacedModelStyles {
public:
    // Styles from the library of `stylesFolder` (empty: the content
    // manager's top library); model files through `resolver`; the meshes
    // kept in `filesFolder` (a model's "<model>.files/"; empty: kept nowhere).
    PlacedModelStyles(const std::wstring& stylesFolder, PathResolver resolver, const std::wstring& filesFolder);
    ~PlacedModelStyles();
    PlacedModelStyles(const PlacedModelStyles&) = delete;
    PlacedModelStyles& operator=(const PlacedModelStyles&) = delete;

    // Any thread. False when the style is no instanced model style; true
    // with a null model when its model cannot be drawn. `simplest`: the
    // model as its coarsest form at every distance.
    bool placedModel(const std::wstring& styleId, TileMeshGenerator::PlacedModel& placed,
                     bool simplest = false) const;

    // A provider for TileMeshGenerator::setPlacedModelProvider that keeps
    // `styles` alive as long as the generator holds it. Trees (class type
    // 203) stand as their simplest form while `realisticTrees` answers
    // false (the view's switch; asked on the generation threads).
    static TileMeshGenerator::PlacedModelProvider Provider(std::shared_ptr<const PlacedModelStyles> styles,
                                                           std::function<bool()> realisticTrees = {});

    // Where a style stands its model: its transform applied about the
    // anchor of the model's box `bounds` (LocalOrigin: the model's origin;
    // Center2D: the middle of its footprint at its base; Center3D: the box's
    // centre; LowerLeftFront: its lowest x, y and z).
    static Mat4d Placement(const InstancedModelStyle& style, const BBox3d& bounds);
    // The model loading options its load flags give.
    static ModelMeshOptions MeshOptions(const InstancedModelStyle& style);

private:
    // Under m_mutex.
    TileMeshGenerator::PlacedModel resolve(const InstancedModelStyle& style, const std::wstring& styleId) const;

    mutable std::mutex m_mutex;
    std::unique_ptr<StyleCache> m_cache;
    PathResolver m_resolver;
    std::wstring m_filesFolder;
    struct Resolved {
        bool placesModel = false;
        TileMeshGenerator::PlacedModel placed, simplest;
    };
    mutable std::map<std::wstring, Resolved> m_models;
};

} // namespace kvon
