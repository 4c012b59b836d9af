#include "RPSIndex.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kvon::ModelCore::RPS {

bool RPSPiece::stationRange(double& start, double& end) const
{
    if (!std::isfinite(startStation) || !std::isfinite(endStation))
        return false;
    start = startStation;
    end = endStation;
    return true;
}

RPSIndex::RPSIndex(std::vector<RPSPiece> pieces)
    : m_pieces(std::move(pieces))
{
    std::stable_sort(m_pieces.begin(), m_pieces.end(),
                     [](const RPSPiece& a, const RPSPiece& b) { return a.startStation < b.startStation; });
}

std::vector<std::wstring> RPSIndex::piecesBetween(double start, double end) const
{
    if (start > end)
        std::swap(start, end);
    std::vector<std::wstring> found;
    for (const RPSPiece& p : m_pieces)
        if (p.startStation <= end && p.endStation >= start)
            found.push_back(p.fingerprint.refGuid);
    return found;
}

const RPSPiece* RPSIndex::piece(const std::wstring& refGuid) const
{
    const auto it = std::find_if(m_pieces.begin(), m_pieces.end(),
                                 [&](const RPSPiece& p) { return p.fingerprint.refGuid == refGuid; });
    return it == m_pieces.end() ? nullptr : &*it;
}

} // namespace kvon::ModelCore::RPS
