#pragma once

// A road's RPS pieces, each with the stations it covers, found by reference
// or by a station range.

#include <Oriv_ModelCore/RPS/RPSFingerprint.h>

#include <string>
#include <vector>

namespace kvon::ModelCore::RPS {

struct RPSPiece {
    RPSFingerprint fingerprint;
    double startStation = 0.0;
    double endStation = 0.0;

    // False for a range that is not a pair of finite stations.
    bool stationRange(double& start, double& end) const;
};

class RPSIndex {
public:
    // Kept in ascending start station.
    explicit RPSIndex(std::vector<RPSPiece> pieces);

    const std::vector<RPSPiece>& pieces() const { return m_pieces; }
    // The references of the pieces that reach into the range (either order,
    // ends included), in station order.
    std::vector<std::wstring> piecesBetween(double start, double end) const;
    // Null for a reference the road has no piece of.
    const RPSPiece* piece(const std::wstring& refGuid) const;

private:
    std::vector<RPSPiece> m_pieces;
};

} // namespace kvon::ModelCore::RPS
