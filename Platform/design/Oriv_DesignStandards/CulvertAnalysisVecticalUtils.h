#pragma once

// Display names of the culvert engine's enumerations (barrel shapes,
// materials, entrance types, tailwater types) and the material category of
// a material type. Entrance names are the engine table's, so the table must
// be loaded before these are made.

#include <Oriv_FlowSolver/CulvertTypes.h>

#include <string>
#include <vector>

namespace kvon {

struct TypeAndNameMapping {
    int value = 0;
    std::wstring translatedName; // empty until set
    std::string name;
};

class CulvertAnalysisVecticalUtils {
public:
    CulvertAnalysisVecticalUtils();
    virtual ~CulvertAnalysisVecticalUtils();
    CulvertAnalysisVecticalUtils(const CulvertAnalysisVecticalUtils&) = default;
    CulvertAnalysisVecticalUtils& operator=(const CulvertAnalysisVecticalUtils&) = default;

    // Concrete pipes and boxes 1, corrugated metal 2, anything else (HDPE) 0.
    static solvane::MaterialCategory getMaterialCategory(solvane::CulvertMaterialType material);

protected:
    std::vector<TypeAndNameMapping> m_shapes;
    std::vector<TypeAndNameMapping> m_materials;
    std::vector<TypeAndNameMapping> m_entrances;
    std::vector<TypeAndNameMapping> m_tailwaters;
};

} // namespace kvon
