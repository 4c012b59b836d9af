#pragma once

// A drainage basin's storage analysis record: the site hydrology the
// detention volume it needs was found from (modified rational method), and
// that volume. Copied and written whole.

#include <cstdint>
#include <string>

namespace kvon::ModelCore::ModelStorage {

struct DrainageBasinAnalysisData {
    int32_t aepYears = 0;
    double siteArea = 0.0; // m²
    std::wstring idfDataId;
    double preTimeOfConcentration = 0.0; // min
    double preDevelopmentRunoffCoefficient = 0.0;
    double postTimeOfConcentration = 0.0; // min
    double postDevelopmentRunoffCoefficient = 0.0;
    double preDevelopmentFlow = 0.0;  // m³/s, kept as found
    double postDevelopmentFlow = 0.0; // m³/s
    double reserved = 0.0;
    double requiredVolume = 0.0; // m³
    int32_t status = 0;          // 0 analysed, else out of date

    // JSON of the record, and back (false: not such a record; `data` unchanged).
    std::string toJson() const;
    static bool FromJson(const std::string& json, DrainageBasinAnalysisData& data);
};

} // namespace kvon::ModelCore::ModelStorage
