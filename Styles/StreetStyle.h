#pragma once

// The style of a street: three buckets (left, median, right) of tracks,
// the lanes and the materials of its markings.
//
// Not here yet: the decorations and custom profiles of the buckets, writing
// the body (to), validation and references.

#include <Styles/TransportationStyle.h>

#include <array>
#include <vector>

namespace kvon {

struct StreetStyle : public TransportationStyle {
    struct Track {
        std::wstring name;
        std::wstring classification;
        double width = 0.0;
        double innerHeightOffset = 0.0;
        double outerHeightOffset = 0.0;
        std::wstring topCategory;
        std::wstring capCategory;
        std::wstring innerCategory;
        std::wstring outerCategory;
    };
    struct Bucket {
        std::vector<Track> tracks;
        double heightTransitionZone = 0.0;
    };

    std::array<Bucket, 3> buckets; // left, median, right
    int laneCountForward = 0;
    int laneCountBackward = 0;
    bool showMarkings = false;
    std::wstring crossingCategory;
    std::wstring laneMarkingCategory;
    std::wstring outerMaterialCategory;
    bool isSymmetric = false;
    std::wstring componentStyle;

    StyleType getType() const override { return GetType(); }
    std::wstring getTypeName() const override { return GetTypeName(); }
    bool from(const Dom& body) override;

    static StyleType GetType() { return StyleType(15); }
    static std::wstring GetTypeName() { return L"Street"; }
};

} // namespace kvon
