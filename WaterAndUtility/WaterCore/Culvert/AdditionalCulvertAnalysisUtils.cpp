/*
 * Translates between the culvert engine's enumeration values and their display names, and wraps
 * its normal depth solver. The setters store translations in the inherited tables, the display
 * getters read them through getMappingName, and the reverse lookups compare against them in
 * getEnum. Translations should be in place before names are shown, because a name displayed
 * earlier may stop matching once its entry is translated. The normal depth call is static and uses
 * none of these tables.
 */
#include "AdditionalCulvertAnalysisUtils.h"

#include <Oriv_FlowSolver/CulvertAnalysisUtils.h>
#include <Oriv_StreamAnalysis/StreamAnalysis.h>

#include <algorithm>

namespace kvon {

using namespace solvane;

namespace {

// A section of 20 points passes and one of 21 is refused; the limit also keeps the later cast of
// the count to short free of loss.
constexpr size_t kMaxSectionPoints = 20;

// Copies byte by byte without decoding, which gives the right text for ASCII names only.
std::wstring widened(const std::string& text) { return std::wstring(text.begin(), text.end()); }

} // namespace

AdditionalCulvertAnalysisUtils::~AdditionalCulvertAnalysisUtils() = default;

bool AdditionalCulvertAnalysisUtils::calcNormalDepthAtIrregularSection(const std::vector<SectionPoint>& section,
                                                                       double flow, double slope, bool metric,
                                                                       double& depth)
{
    if (section.empty() || section.size() > kMaxSectionPoints)
        return false;
    const size_t n = section.size();
    std::vector<double> stations(n), elevations(n), roughness(n), roughnessStations(n);
    for (size_t i = 0; i < n; ++i) {
        // The solver takes ground and roughness as two series with their own stations; here both
        // use the points' stations, so one count serves for both.
        stations[i] = roughnessStations[i] = section[i].station;
        elevations[i] = section[i].elevation;
        roughness[i] = section[i].roughness;
    }
    double result[5] = {};
    const short count = static_cast<short>(n);
    if (StreamAnalysis::IXS_CalculateNormalDepth(flow, 0.0001, count, stations.data(), elevations.data(), count,
                                                 roughness.data(), roughnessStations.data(), slope, metric, result)
        != StreamAnalysis::NormalDepthFound)
        return false;
    // The solver writes into five slots, the third being the depth; it is copied out only once
    // success has been reported.
    depth = result[2];
    return true;
}

bool AdditionalCulvertAnalysisUtils::getMappingName(int value, const std::vector<TypeAndNameMapping>& table,
                                                    std::wstring& name, const bool& translated) const
{
    const auto found = std::find_if(table.begin(), table.end(), [value](const auto& m) { return m.value == value; });
    if (found == table.end())
        return false;
    // An empty translation falls back to the built-in name, so untranslated entries still show a
    // text.
    name = translated && !found->translatedName.empty() ? found->translatedName : widened(found->name);
    return true;
}

// Finds the value for a name that several entries may share. A match in the allowed list wins at
// once; otherwise the last match is returned, and 0 when no entry matches. With one name on values
// 3 and 7, a list of {7} gives 7, a list of {3} gives 3, and a list of {5} gives 7. A null or
// empty list returns the first match, here 3.
int AdditionalCulvertAnalysisUtils::getEnum(const std::wstring& name, const std::vector<TypeAndNameMapping>& table,
                                            const std::vector<int>* allowed) const
{
    int last = 0;
    for (const TypeAndNameMapping& m : table) {
        // Once an entry has a translation, its built-in name no longer finds it.
        const std::wstring text = m.translatedName.empty() ? widened(m.name) : m.translatedName;
        if (text != name)
            continue;
        last = m.value;
        if (!allowed || allowed->empty() || std::find(allowed->begin(), allowed->end(), m.value) != allowed->end())
            return m.value;
    }
    return last;
}

// Changes the first entry with this value; an unknown value is ignored and adds no entry.
void AdditionalCulvertAnalysisUtils::setTranslatedMappingName(int value, const std::wstring& name,
                                                              std::vector<TypeAndNameMapping>& table)
{
    const auto found = std::find_if(table.begin(), table.end(), [value](const auto& m) { return m.value == value; });
    if (found != table.end())
        found->translatedName = name;
}

std::wstring AdditionalCulvertAnalysisUtils::getDisplayEntranceName(const CulvertEntranceType& type,
                                                                    const bool& translated) const
{
    std::wstring name;
    // A value missing from the table yields this fixed text, whatever `translated` says.
    return getMappingName(type, m_entrances, name, translated) ? name : L"Square Edge With Headwall";
}

std::wstring AdditionalCulvertAnalysisUtils::getDisplayMaterialName(const CulvertMaterialType& type,
                                                                    const bool& translated) const
{
    std::wstring name;
    return getMappingName(type, m_materials, name, translated) ? name : L"Circular Concrete";
}

std::wstring AdditionalCulvertAnalysisUtils::getDisplayShapeName(const CulvertShapeType& type,
                                                                 const bool& translated) const
{
    std::wstring name;
    return getMappingName(type, m_shapes, name, translated) ? name : L"Circular Concrete";
}

std::wstring AdditionalCulvertAnalysisUtils::getDisplayTailwaterName(CulvertTailwaterType type, bool translated) const
{
    std::wstring name;
    return getMappingName(type, m_tailwaters, name, translated) ? name : L"(dc+D)/2";
}

CulvertEntranceType AdditionalCulvertAnalysisUtils::getEntranceEnumByDisplayName(const std::wstring& name,
                                                                                 CulvertMaterialType material) const
{
    // Without a material the whole table is searched; with one, the engine's entrance list decides
    // between entries of the same name. The list only prefers: a name found solely outside it
    // still returns its value.
    if (material == CulvertMaterialNone)
        return static_cast<CulvertEntranceType>(getEnum(name, m_entrances, nullptr));
    const std::vector<int> allowed = CulvertAnalysisUtils::GetEntranceTypes(material, true);
    return static_cast<CulvertEntranceType>(getEnum(name, m_entrances, &allowed));
}

CulvertMaterialType AdditionalCulvertAnalysisUtils::getMaterialEnumByDisplayName(const std::wstring& name,
                                                                                 CulvertShapeType shape) const
{
    // The shape narrows the materials in the same way as the material narrows the entrances.
    if (shape == CulvertShapeNone)
        return static_cast<CulvertMaterialType>(getEnum(name, m_materials, nullptr));
    const std::vector<int> allowed = CulvertAnalysisUtils::GetMaterialTypes(shape);
    return static_cast<CulvertMaterialType>(getEnum(name, m_materials, &allowed));
}

CulvertShapeType AdditionalCulvertAnalysisUtils::getShapeEnumByDisplayName(const std::wstring& name) const
{
    return static_cast<CulvertShapeType>(getEnum(name, m_shapes, nullptr));
}

CulvertTailwaterType AdditionalCulvertAnalysisUtils::getTailwaterEnumByDisplayName(const std::wstring& name) const
{
    return static_cast<CulvertTailwaterType>(getEnum(name, m_tailwaters, nullptr));
}

void AdditionalCulvertAnalysisUtils::setTranslatedDisplayEntranceName(const CulvertEntranceType& type,
                                                                      const std::wstring& name)
{
    setTranslatedMappingName(type, name, m_entrances);
}

void AdditionalCulvertAnalysisUtils::setTranslatedDisplayMaterialName(const CulvertMaterialType& type,
                                                                      const std::wstring& name)
{
    setTranslatedMappingName(type, name, m_materials);
}

void AdditionalCulvertAnalysisUtils::setTranslatedDisplayShapeName(const CulvertShapeType& type,
                                                                   const std::wstring& name)
{
    setTranslatedMappingName(type, name, m_shapes);
}

void AdditionalCulvertAnalysisUtils::setTranslatedDisplayTailwaterName(const CulvertTailwaterType& type,
                                                                       const std::wstring& name)
{
    setTranslatedMappingName(type, name, m_tailwaters);
}

} // namespace kvon
