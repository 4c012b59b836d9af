#pragma once

// The bridge design standards of one unit system: a JSON file in the
// resource data folder. Each section is evaluated into its settings record;
// a section that is missing or malformed leaves the record as it was.
//
// Sections (values in the record's field order):
//   "ClearanceEnvelope":  [height, width]
//   "Splitter":           {"enabled": bool, "values": [4 numbers]}
//   "ConcreteMaterial":   [16 numbers]
//   "GirderSegmentGroup": {"count": int, "values": [22 numbers], "content": [3 texts]}
//   "GirderStyles":       [2 texts]
//   "GirderFamilyIcons":  {"icons": [19 texts], "options": [19 objects of texts]}
//   "PartSizeCatalog":    [4 texts]

#include <Oriv_DesignStandards/BridgeSettings.h>

#include <QJsonObject>

#include <string>

namespace kvon {

namespace BridgeDesignConstants {
extern const wchar_t* const BRIDGE_DESIGN_STANDARDS_METRIC;   // "BridgeDesignStandards_Metric.json"
extern const wchar_t* const BRIDGE_DESIGN_STANDARDS_IMPERIAL; // "BridgeDesignStandards_Imperial.json"
} // namespace BridgeDesignConstants

class BridgeDesignStandards {
public:
    // Reads `fileName` inside `dataFolder`; `ok` tells whether it was read.
    // A name that would leave the folder is not read.
    BridgeDesignStandards(const std::wstring& fileName, const std::wstring& dataFolder, bool& ok);

    bool evalGirderSegmentGroupSettings(BridgeGirderGroupSettings& settings) const;
    bool evalClearanceEnvelopeSettings(ClearanceEnvelopeSettings& settings) const;
    bool evalGirderStyleSettings(GirderStyleSettings& settings) const;
    bool evalGirderFamilyIconSettings(GirderFamilyIconSettings& settings) const;
    bool evalSplitterSettings(bool& enabled, double& minimumClearance, double& minimumLength, double& maximumSpan,
                              double& maximumLength) const;
    bool evalConcreteMaterialSettings(BridgeConcreteMaterialSettings& settings) const;
    bool evalPartSizeFeatureSettings(PartSizeCatalogFeatureSettings& settings) const;

private:
    QJsonObject m_root;
};

} // namespace kvon
