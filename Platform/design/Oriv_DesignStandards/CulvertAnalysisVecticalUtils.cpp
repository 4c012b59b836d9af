#include "CulvertAnalysisVecticalUtils.h"

#include <Oriv_FlowSolver/CulvertAnalysisUtils.h>

namespace kvon {

using namespace solvane;

CulvertAnalysisVecticalUtils::CulvertAnalysisVecticalUtils()
    : m_shapes{{CulvertShapeCircular, {}, "Circular"}, {CulvertShapeBox, {}, "Box"}, {CulvertShapePipeArch, {}, "Pipe Arch"}},
      m_materials{{CulvertMaterialConcretePipe, {}, "Circular Concrete"},
                  {CulvertMaterialMetalPipe, {}, "Circular Corrugated Metal"},
                  {CulvertMaterialPlastic, {}, "Circular HDPE"},
                  {CulvertMaterialMetalBox, {}, "Corrugated Metal Box"},
                  {CulvertMaterialConcreteBox, {}, "Concrete Box"}},
      m_tailwaters{{CulvertTailwaterMeanCriticalAndRise, {}, "(dc+D)/2"},
                   {CulvertTailwaterCriticalDepth, {}, "Critical depth"},
                   {CulvertTailwaterCrown, {}, "Crown"},
                   {CulvertTailwaterNormalDepth, {}, "Normal depth in the stream"},
                   {CulvertTailwaterConstantElevation, {}, "Constant elevation"}}
{
    for (int code : CulvertAnalysisUtils::GetEntranceTypes(CulvertMaterialNone, false))
        if (const auto row = CulvertAnalysisUtils::GetEntranceCoefficients(code))
            m_entrances.push_back({code, {}, row->name});
}

CulvertAnalysisVecticalUtils::~CulvertAnalysisVecticalUtils() = default;

MaterialCategory CulvertAnalysisVecticalUtils::getMaterialCategory(CulvertMaterialType material)
{
    if (material == CulvertMaterialConcretePipe || material == CulvertMaterialConcreteBox)
        return MaterialCategoryConcrete;
    if (material == CulvertMaterialMetalPipe || material == CulvertMaterialMetalBox)
        return MaterialCategoryCorrugatedMetal;
    return MaterialCategoryOther;
}

} // namespace kvon
