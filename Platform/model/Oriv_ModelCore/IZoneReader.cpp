/*
 * Supplies fallback answers for readers that override only the two pure queries. Each fallback
 * reports "none" through -1, false or an empty list and leaves its output arguments untouched.
 */
#include "IZoneReader.h"

namespace kvon::ModelCore {

IZoneReader::~IZoneReader() = default;

int64_t IZoneReader::zoneIndexAtStation(const std::wstring&, double) const { return -1; }
bool IZoneReader::zoneStationRange(const std::wstring&, int64_t, double&, double&) const { return false; }
bool IZoneReader::zoneValue(const std::wstring&, int64_t, Dom&) const { return false; }
std::vector<IZoneReader::TransitionKey> IZoneReader::transitionKeys(const std::wstring&) const { return {}; }
bool IZoneReader::transitionStation(const TransitionKey&, double&) const { return false; }
bool IZoneReader::transitionPoint(const TransitionKey&, Vec3d&) const { return false; }
// Entries already in the caller's list stay there, because nothing clears it.
bool IZoneReader::transitionsNear(const std::wstring&, double, double, std::vector<TransitionKey>&) const
{
    return false;
}

} // namespace kvon::ModelCore
