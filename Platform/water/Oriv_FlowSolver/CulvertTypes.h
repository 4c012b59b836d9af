#pragma once

// The enumerations of the culvert engine. Entrance types are the codes of
// the entrance table (Standards/Drainage/CulvertEntranceTypes.json); only
// the codes other code names are listed here.

#include <cstdint>

namespace solvane {

// What asks culverts to be placed along a road.
enum CulvertOp : int32_t {
    CulvertOpAddToRoad = 0,   // on request: new culverts only, never moves one
    CulvertOpRoadCreated = 1, // the culvert rule's auto insert decides
    CulvertOpRoadChanged = 2, // the road's culverts follow it; the rule's auto update decides
};

enum CulvertShapeType : int32_t {
    CulvertShapeNone = 0,
    CulvertShapeCircular = 1,
    CulvertShapeBox = 4,
    CulvertShapePipeArch = 7,
};

// A material type names the barrel's material and, for boxes, its shape.
enum CulvertMaterialType : int32_t {
    CulvertMaterialNone = 0,
    CulvertMaterialConcretePipe = 1,
    CulvertMaterialMetalPipe = 2, // corrugated metal, also pipe arches
    CulvertMaterialPlastic = 3, // HDPE: analysed with the concrete pipe rows
    CulvertMaterialMetalBox = 12,
    CulvertMaterialConcreteBox = 20,
};

enum MaterialCategory : int32_t {
    MaterialCategoryOther = 0,
    MaterialCategoryConcrete = 1,
    MaterialCategoryCorrugatedMetal = 2,
};

// A culvert family's ends: barrel shape, headwall and wingwalls.
enum EndTreatmentForm : int32_t {
    EndTreatmentNone = 0,
    EndTreatmentCircularHeadwallWingwalls = 1,
    EndTreatmentBoxHeadwallWingwalls = 2,
    EndTreatmentCircularHeadwall = 3,
    EndTreatmentBoxHeadwall = 4,
    EndTreatmentCircularNoHeadwall = 5,
    EndTreatmentBoxNoHeadwall = 6,
    EndTreatmentPipeArchHeadwall = 8,
};

enum DataUnit : int32_t {
    DataUnitFeet = 0,
    DataUnitMetres = 1,
};

enum CulvertEntranceType : int32_t {
    CulvertEntranceNone = 0,
    CulvertEntranceConcreteSquareEdgeHeadwall = 1,
    CulvertEntranceConcreteGrooveEndHeadwall = 2,
    CulvertEntranceConcreteGrooveEndProjecting = 3,
    CulvertEntranceMetalHeadwall = 4,
    CulvertEntranceMetalMitered = 5,
    CulvertEntranceMetalProjecting = 6,
    CulvertEntranceBoxFlares30To75 = 14,
    CulvertEntranceBoxFlares90And15 = 15,
    CulvertEntranceBoxHeadwall = 16,
    CulvertEntranceBoxFlares18To33Bevel = 18,
};

enum CulvertTailwaterType : int32_t {
    CulvertTailwaterNone = 0,
    CulvertTailwaterMeanCriticalAndRise = 1, // (dc+D)/2
    CulvertTailwaterCriticalDepth = 2,
    CulvertTailwaterCrown = 3,
    CulvertTailwaterNormalDepth = 4, // normal depth in the stream, given by the caller
    CulvertTailwaterConstantElevation = 5,
};

enum CulvertControlType : int32_t {
    CulvertControlNone = 0,
    CulvertControlInlet = 1,
    CulvertControlOutlet = 2,
};

// Which inlet-control equation gave the inlet headwater.
enum CulvertInletFlowType : int32_t {
    CulvertInletFlowNone = 0,
    CulvertInletFlowUnsubmerged = 1,
    CulvertInletFlowTransition = 2,
    CulvertInletFlowSubmerged = 3,
};

} // namespace solvane
