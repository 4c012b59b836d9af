#pragma once

// The enumerations of the girder-line analysis documents. In JSON each value
// is an upper-case word; 0 is "not set" unless the type gives it a word.

#include <Oriv_ModelCore/BridgeModelTypes.h>
#include <Oriv_ModelCore/IBridgeGirderLineAnalysisManager.h>

#include <cstdint>

namespace kvon::BridgeAnalysis {

enum class DesignCodeType : int32_t { US = 0, AU = 1, UK = 2, EU = 3, EU_FR = 4, EU_IE = 5, EU_SE = 6, EU_UK = 7 };
enum class ReportPageType : int32_t { NotSet = 0, LETTER = 1, A4 = 2 };
enum class ForceControlType : int32_t {
    NotSet = 0,
    DIV_BY_ZERO = 1,
    ACCESS_VIOLATION = 2,
    FAIL_MODE_SAVE = 3,
    FAIL_BEAM_ANALYSIS = 4,
    SKIP_TENDON_DESIGN = 5,
};
enum class TaskType : int32_t { NotSet = 0, CREATE_BRIDGE = 1, DESIGN_GIRDER = 2 };
enum class OutputType : int32_t { NotSet = 0, FILE = 1, PERFORMANCE_SUMMARY = 2 };
enum class BridgeType : int32_t { NotSet = 0, GIRDER_LINE = 1, REFINED = 2 };

enum class GirderContinuityType : int32_t { CONTINUOUS_SLAB = 0, SIMPLY_SUPPORTED = 1, FULLY_CONTINUOUS = 2 };
enum class MaterialType : int32_t {
    NotSet = 0,
    CONCRETE = 1,
    REINFORCEMENT = 2,
    PRESTRESS = 3,
    ELASTIC = 4,
    STEEL = 5,
    STRESS_STRAIN = 6,
};
// The role of a concrete material in a girder: never written, it only
// decides which records a girder-less bridge drops.
enum class ConcreteMaterialType : int32_t {
    NotSet = 0,
    SLAB = 1,
    SLAB_STEEL_COMPOSITE = 2,
    PRECAST_TRANSFER = 4,
    PRECAST_FINAL = 5,
};
enum class RoadType : int32_t { NotSet = 0, CONTROLLED_ACCESS = 1, MAJOR = 2, PRINCIPAL = 3, OTHER_PUBLIC = 4 };
enum class TrafficCodeType : int32_t { NotSet = 0, HIGHWAY = 1, RAILWAY = 2 };
enum class TrafficDirectionType : int32_t { NotSet = 0, BOTH_WAYS = 1, LEFT_TO_RIGHT = 2, RIGHT_TO_LEFT = 3 };
enum class RoadAlignmentType : int32_t { NotSet = 0, LINE = 1, ARC = 2, TRANSIENT = 3 };

enum class FlangeStiffenerType : int32_t { NotSet = 0, PARAMETRIC = 1, STEEL = 2, DEFINED = 3 };
enum class ParametricShapeType : int32_t {
    NotSet = 0,
    PARAMETRIC = 1,
    CIRCLE = 2,
    ANNULUS = 3,
    VOIDED_SLAB = 4,
    H = 5,
    I = 6,
    L = 7,
    T = 8,
    U = 9,
    X = 10,
    Z = 11,
    TRAPEZOID = 12,
};

// AnalysisResultType comes with the results interfaces.

} // namespace kvon::BridgeAnalysis
