#pragma once

// One grading zone beside a component road, as the grading-zone editors read
// it: its side, key, feature part, stations and grading. The zones of each
// side are kept by the road's zone store under that side's property.

#include <Styles/GradingData.h>

#include <Oriv_Data/TransitionKey.h>

#include <cstdint>
#include <vector>

namespace kvon {

namespace ModelCore {
class IZoneReader;
}

struct GradingZoneInfo {
    using Key = Transitions::TransitionKey;

    RoadSideGradingType side = RoadSideGrading_None;
    // 0 for side type 2, 1 for side type 3, 2 otherwise.
    int sideIndex = 2;
    double startStation = -1.0;
    double endStation = -1.0;
    Key key;
    int64_t partId = -1;
    // Null when not read.
    std::shared_ptr<GradingData> gradingData;

    bool isRoadSide() const { return side == RoadSideGrading_SideA || side == RoadSideGrading_SideB; }
    bool hasEditableGrading() const;
    bool hasRetainingWall() const;
    // A fixed-width grading moves with its neighbour.
    bool isCarried() const;

    static const std::wstring& sideProperty(int sideIndex);
    static int64_t partOfKey(int sideIndex, const Key& key);
    // The record of a selected feature part; side 0 when it is no grading zone.
    static GradingZoneInfo ofPart(const ModelCore::IZoneReader* reader, int64_t partId);
    static GradingZoneInfo ofKey(const ModelCore::IZoneReader* reader, const Key& key);
    // The side's zone keys in station order.
    static std::vector<Key> zonesOfSide(const ModelCore::IZoneReader* reader, int sideIndex);
    // The zone before or after on the same side.
    static bool neighbour(const ModelCore::IZoneReader* reader, const Key& key, bool next, Key& out);
};

} // namespace kvon
