#pragma once

// The crests and sags across a component road's cross section, from the
// left edge to the right edge, with the faces on either side of each.

#include <Oriv_CrossSectionGeometry/AssemblyCrossSection.h>
#include <Oriv_Platform/Math/Vec.h>

#include <vector>

namespace kvon::WaterCore::RoadUtils {

using SectionFace = vrex::api::ComponentModel::Segment;

struct SectionHighLowPoint {
    int type = 0; // 1 crest, 2 sag, 3 flat (never in a result)
    Vec2d point;  // offset, elevation
    SectionFace before; // the face ending at the point; empty when none
    SectionFace after;  // the face starting at the point; empty when none
};

// A face that is no empty face and not degenerate.
bool isValidFace(const SectionFace& face);

// From the faces (left listed from the left edge in, each running from the
// centreline out; right from the centreline out). True when points were found.
bool getSectionHighAndLowPoints(const std::vector<SectionFace>& left, const std::vector<SectionFace>& right,
                                std::vector<SectionHighLowPoint>& points);
bool getSectionHighAndLowPoints(const vrex::api::ComponentModel::AssemblyCrossSection& section,
                                std::vector<SectionHighLowPoint>& points);

} // namespace kvon::WaterCore::RoadUtils
