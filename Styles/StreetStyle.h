#pragma once

// The style of a street: three buckets (left, median, right) of tracks,
// decorations and custom profiles, the lanes and the material categories of
// crossings, lane markings and the outer material.

#include <Styles/TransportationStyle.h>

#include <array>
#include <vector>

namespace kvon {

struct StreetStyle : public TransportationStyle {
    struct Track {
        std::wstring name;
        std::wstring classification; // "Roadway", "Curb", "Curb Top", ...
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
        std::vector<Decoration> decorations;
        std::vector<CustomProfile2D> customProfiles;
        double heightTransitionZone = 0.0;
    };

    std::array<Bucket, 3> buckets; // left, median, right
    int32_t countForward = 1;
    int32_t countBackward = 1;
    bool showMarkings = true;
    std::wstring crossingCategory;
    std::wstring laneMarkingCategory;
    std::wstring outerMaterialCategory;
    bool isSymmetric = true;
    std::wstring componentStyle;

    StreetStyle() = default;
    StreetStyle(const StreetStyle&) = default;
    StreetStyle(StreetStyle&&) = default;
    StreetStyle& operator=(const StreetStyle&) = default;
    StreetStyle& operator=(StreetStyle&&) = default;
    ~StreetStyle() override;

    StyleType getType() const override { return GetType(); }
    std::wstring getTypeName() const override { return GetTypeName(); }
    void to(Dom& body) const override;
    bool from(const Dom& body) override;
    void referencedStyles(const StyleReportCallback& visitor) const override;
    bool readyToUse(const StyleCache* cache, const PathResolver* resolver,
                    const StyleReportCallback& report) const override;

    // The tracks that make one side of the street. A symmetric street
    // mirrors one side: its left, or its right when the left holds no tracks,
    // as the default and the shipped streets keep it.
    const Bucket& sideBucket(bool left) const
    {
        if (!isSymmetric)
            return buckets[left ? 0 : 2];
        return buckets[0].tracks.empty() ? buckets[2] : buckets[0];
    }

    static StyleType GetType() { return StyleType(15); }
    static std::wstring GetTypeName() { return L"Street"; }
};

} // namespace kvon
