#pragma once

// The JSON words of the analysis enumerations (private to the library).

#include "BridgeAnalysisTypes.h"

namespace kvon::BridgeAnalysis::Json {

struct Word {
    int32_t value;
    const char* text;
};

inline constexpr Word DesignCodeWords[] = {{0, "US"}, {1, "AU"}, {2, "UK"}, {3, "EU"},
                                           {4, "EU+FR"}, {5, "EU+IE"}, {6, "EU+SE"}, {7, "EU+UK"}};
inline constexpr Word ReportPageWords[] = {{1, "LETTER"}, {2, "A4"}};
inline constexpr Word ForceControlWords[] = {{1, "DIV_BY_ZERO"}, {2, "ACCESS_VIOLATION"}, {3, "FAIL_MODE_SAVE"},
                                             {4, "FAIL_BEAM_ANALYSIS"}, {5, "SKIP_TENDON_DESIGN"}};
inline constexpr Word TaskWords[] = {{1, "CREATE_BRIDGE"}, {2, "DESIGN_GIRDER"}};
inline constexpr Word OutputWords[] = {{1, "FILE"}, {2, "PERFORMANCE_SUMMARY"}};
inline constexpr Word BridgeTypeWords[] = {{1, "GIRDER_LINE"}, {2, "REFINED"}};

inline constexpr Word GirderContinuityWords[] = {{0, "CONTINUOUS_SLAB"}, {1, "SIMPLY_SUPPORTED"}, {2, "FULLY_CONTINUOUS"}};
inline constexpr Word GirderDesignWords[] = {{1, "PO_BEAM"}, {2, "PT_BEAM"}, {3, "SC_BEAM"}, {4, "RC_BEAM"}};
inline constexpr Word MaterialWords[] = {{1, "CONCRETE"}, {2, "REINFORCEMENT"}, {3, "PRESTRESS"},
                                         {4, "ELASTIC"}, {5, "STEEL"}, {6, "STRESS_STRAIN"}};
inline constexpr Word RoadTypeWords[] = {{1, "CONTROLLED_ACCESS"}, {2, "MAJOR"}, {3, "PRINCIPAL"}, {4, "OTHER_PUBLIC"}};
inline constexpr Word TrafficCodeWords[] = {{1, "HIGHWAY"}, {2, "RAILWAY"}};
inline constexpr Word TrafficDirectionWords[] = {{1, "BOTH_WAYS"}, {2, "LEFT_TO_RIGHT"}, {3, "RIGHT_TO_LEFT"}};
inline constexpr Word RoadAlignmentWords[] = {{1, "LINE"}, {2, "ARC"}, {3, "TRANSIENT"}};

inline constexpr Word FlangeStiffenerWords[] = {{1, "PARAMETRIC"}, {2, "STEEL"}, {3, "DEFINED"}};
inline constexpr Word ParametricShapeWords[] = {{1, "PARAMETRIC"}, {2, "CIRCLE"}, {3, "ANNULUS"}, {4, "VOIDED_SLAB"},
                                                {5, "H"}, {6, "I"}, {7, "L"}, {8, "T"}, {9, "U"}, {10, "X"},
                                                {11, "Z"}, {12, "TRAPEZOID"}};

inline constexpr Word AnalysisResultWords[] = {{1, "OK"}, {2, "ERROR"}};
inline constexpr Word RatioAnalysisWords[] = {{1, "TRANSFER"}, {2, "ERECTION"}, {3, "CONSTRUCTION"},
                                              {4, "LIVE_SHEAR"}, {5, "LIVE_BENDING"}, {6, "LONGITUDINAL_SHEAR"}};
inline constexpr Word RatioLoadOriginWords[] = {{1, "MAX_POS"}, {2, "MAX_NEG"}};
// Written as the first three; the analysis also reports the longer forms.
inline constexpr Word RatioLimitStateWords[] = {{1, "SLS"}, {2, "ULS"}, {3, "FATIGUE"},
                                                {1, "SLS_CHARACTERISTIC"}, {2, "ULS_PERSISTENT_TRANSIENT"}};

} // namespace kvon::BridgeAnalysis::Json
