#pragma once

// The culvert engine: FHWA HDS-5 (3rd edition) inlet and outlet control of
// a culvert's barrels (CulvertHydraulics.h), on the entrance coefficients of
// Standards/Drainage/CulvertEntranceTypes.json in the resource data folder.
// For the flow per barrel it finds the inlet-control headwater, the
// tailwater its type gives, the outlet-control headwater
// HWo = ho + H - L S (ho = TW when TW >= D, else max(TW, (dc + D)/2)), and
// takes the larger as the culvert's headwater and control. The outlet
// velocity is at normal depth under inlet control and at max(dc, TW) under
// outlet control, the barrel full at most. Metric records
// (any DataUnit but 0) are converted to feet at the boundary and their results
// back.

#include <memory>
#include <string>
#include <vector>

namespace solvane {

class CulvertModelData;
class CulvertHydrologyData;

struct CulvertEntranceCoefficients {
    int code = 0;
    std::string name;
    int shape = 0;
    int material = 0;
    int form = 1;
    double K = 0.0, M = 0.0, c = 0.0, Y = 0.0, Ks = -0.5, ke = 0.5;
};

class CulvertAnalysisUtils {
public:
    // Reads <resourceDataPath>/Standards/Drainage/CulvertEntranceTypes.json
    // in place of the table held so far; false, logged, keeping the old
    // table, when the file is missing or malformed.
    static bool LoadEntranceTypes(const std::wstring& resourceDataPath);
    static bool HasEntranceTypes();
    // The row of a code, or null.
    static std::shared_ptr<const CulvertEntranceCoefficients> GetEntranceCoefficients(int code);

    // The entrance codes of a material (0: all). With `asAnalysed`, a
    // plastic barrel lists the concrete rows it is analysed with.
    static std::vector<int> GetEntranceTypes(int material, bool asAnalysed);
    // The materials the table has rows for in a shape (0: all); plastic
    // where concrete has rows.
    static std::vector<int> GetMaterialTypes(int shape);

    // Analyses the culvert; its results go into `hydrology`. False, with
    // the reason logged and in `error`, for a refused input (a missing
    // record, an entrance code without a row or of another shape, a size,
    // length, n or barrel count not above 0, an unknown tailwater type).
    static bool Analyze(const std::shared_ptr<CulvertModelData>& model,
                        const std::shared_ptr<CulvertHydrologyData>& hydrology, std::wstring* error = nullptr);
};

} // namespace solvane
