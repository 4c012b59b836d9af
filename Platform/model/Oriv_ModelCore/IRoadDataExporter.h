#pragma once

// The documents a component road gives of its data, each filled into a Dom
// that the caller writes where the user chose. Made by the road on request
// (IRoadModel::dataExporter) and owned by the caller.
//
// The RPS document:
//   "ParentGuid"  text: the road's GUID
//   "RPSVec"      array of the road's RPS pieces' fingerprints
//                 (RPS/RPSFingerprint.h), in station order
// The superelevation document is the road's superelevation export
// (Superelevation::ISuperelevation::exportData).

namespace kvon {
class Dom;
}

namespace kvon::ModelCore {

class IRoadDataExporter {
public:
    virtual ~IRoadDataExporter();

    // False, `out` untouched, when the road has no RPS pieces.
    virtual bool exportRPSData(Dom& out) const = 0;
    // False while the road has no superelevation applied.
    virtual bool exportSuperelevationData(Dom& out) const = 0;
};

} // namespace kvon::ModelCore
