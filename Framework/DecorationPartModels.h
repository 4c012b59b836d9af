#pragma once

// The decorations of component roads whose style is a parametric part style
// of the decoration catalogue (a curb, a barrier). A road keeps such a
// decoration as the content browser hands it out: the style's id and, after
// a last "/", the part size ("Parametric Models/Decorations/Concrete
// Barrier/BR-810"); without a size the family's first is drawn. The
// cross-section engine's loader finds the size and its values; the part
// mesher generates its geometry once per decoration, which stands at each
// place along the road in the family's own coordinates (x along the road,
// z up, its origin on the track).

#include <Oriv_Generator/TileMeshGenerator.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace kvon {

class ParametricPartMesher;
class StyleCache;

namespace ComponentModel {
class IDefinitionTemplateLoader;
struct DecorationInfo;
} // namespace ComponentModel

class DecorationPartModels {
public:
    // Styles from the library of `stylesFolder` (empty: the content
    // manager's top library).
    DecorationPartModels(const std::wstring& stylesFolder, std::shared_ptr<const ParametricPartMesher> mesher);
    ~DecorationPartModels();
    DecorationPartModels(const DecorationPartModels&) = delete;
    DecorationPartModels& operator=(const DecorationPartModels&) = delete;

    // The parametric style and size a road's decoration style names, with
    // the size's values; false when it names none (a 3-D model style too).
    static bool Load(ComponentModel::IDefinitionTemplateLoader& loader, const std::wstring& decorationStyle,
                     ComponentModel::DecorationInfo& info);

    // Any thread. False when the style names no decoration part; true with
    // a null model when its geometry cannot be generated.
    bool placedModel(const std::wstring& decorationStyle, TileMeshGenerator::PlacedModel& placed) const;

    // `first` (the instanced model styles), then the decoration parts.
    static TileMeshGenerator::PlacedModelProvider Provider(std::shared_ptr<const DecorationPartModels> parts,
                                                           TileMeshGenerator::PlacedModelProvider first);

private:
    mutable std::mutex m_mutex;
    std::unique_ptr<StyleCache> m_cache;
    std::unique_ptr<ComponentModel::IDefinitionTemplateLoader> m_loader; // locks m_mutex
    std::shared_ptr<const ParametricPartMesher> m_mesher;
    struct Resolved {
        bool part = false;
        TileMeshGenerator::PlacedModel placed;
    };
    mutable std::map<std::wstring, Resolved> m_models; // under m_mutex
};

} // namespace kvon
