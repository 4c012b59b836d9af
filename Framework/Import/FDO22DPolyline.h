#pragma once

#include <Oriv_Platform/Math/Vec.h>

#include <string>
#include <vector>

namespace kvon {

// The points of every geometry of a feature file, in reading order, as one
// list of plan points (z dropped).
class FDO22DPolyline {
public:
    // A file that cannot be opened leaves `points` as it was; otherwise it
    // is replaced. Problems are logged, never shown.
    static void Load2DPolylineGeometry(const std::wstring& fileName, std::vector<Vec<2, double>>& points);
};

} // namespace kvon
