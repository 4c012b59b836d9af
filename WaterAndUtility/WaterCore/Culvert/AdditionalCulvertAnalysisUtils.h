#pragma once

// Culvert analysis helpers offered to callers outside the library: the
// normal depth in an irregular ground section, and the display names of
// the engine's culvert enumerations with their reverse lookups.

#include <Oriv_DesignStandards/CulvertAnalysisVecticalUtils.h>

#include <string>
#include <vector>

namespace kvon {

class AdditionalCulvertAnalysisUtils : public CulvertAnalysisVecticalUtils {
public:
    struct SectionPoint {
        double station = 0.0;
        double elevation = 0.0;
        double roughness = 0.0;
    };

    ~AdditionalCulvertAnalysisUtils() override;

    // `flow` and `slope` go to the stream engine with `metric`; each point's
    // roughness holds from its station to the next. False, `depth`
    // untouched, for an empty section, one of more than 20 points, or a
    // flow the section cannot carry.
    static bool calcNormalDepthAtIrregularSection(const std::vector<SectionPoint>& section, double flow, double slope,
                                                  bool metric, double& depth);

    std::wstring getDisplayEntranceName(const solvane::CulvertEntranceType& type, const bool& translated) const;
    std::wstring getDisplayMaterialName(const solvane::CulvertMaterialType& type, const bool& translated) const;
    std::wstring getDisplayShapeName(const solvane::CulvertShapeType& type, const bool& translated) const;
    std::wstring getDisplayTailwaterName(solvane::CulvertTailwaterType type, bool translated) const;

    solvane::CulvertEntranceType getEntranceEnumByDisplayName(const std::wstring& name,
                                                              solvane::CulvertMaterialType material) const;
    solvane::CulvertMaterialType getMaterialEnumByDisplayName(const std::wstring& name,
                                                              solvane::CulvertShapeType shape) const;
    solvane::CulvertShapeType getShapeEnumByDisplayName(const std::wstring& name) const;
    solvane::CulvertTailwaterType getTailwaterEnumByDisplayName(const std::wstring& name) const;

    void setTranslatedDisplayEntranceName(const solvane::CulvertEntranceType& type, const std::wstring& name);
    void setTranslatedDisplayMaterialName(const solvane::CulvertMaterialType& type, const std::wstring& name);
    void setTranslatedDisplayShapeName(const solvane::CulvertShapeType& type, const std::wstring& name);
    void setTranslatedDisplayTailwaterName(const solvane::CulvertTailwaterType& type, const std::wstring& name);

protected:
    bool getMappingName(int value, const std::vector<TypeAndNameMapping>& table, std::wstring& name,
                        const bool& translated) const;
    int getEnum(const std::wstring& name, const std::vector<TypeAndNameMapping>& table,
                const std::vector<int>* allowed) const;
    void setTranslatedMappingName(int value, const std::wstring& name, std::vector<TypeAndNameMapping>& table);
};

} // namespace kvon
