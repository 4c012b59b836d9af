/*
 * Declares the record that the field table in RailwayStyle.cpp fills and `readyToUse` checks. The
 * measures are flat members whose defaults satisfy the railway's own tests, so a new style fails
 * only if the base class objects. A changed default has to be held against the related ones, since
 * several tests compare two or three members.
 */
#pragma once

// How a railway is built: parallel tracks, rails, sleepers, ballast and
// railbed, their material categories, and decorations and custom profiles
// along it.

#include <Styles/TransportationStyle.h>

#include <vector>

namespace kvon {

struct RailwayStyle : public TransportationStyle {
    int32_t trackCount = 1;
    double trackSpacing = 1.0;
    Vec<2, double> railSize = Vec<2, double>(0.1, 0.1);
    double railGauge = 1.5;
    // Chooses the limit for the rails in `readyToUse`: the ballast width when true, the sleeper
    // length when false.
    bool railFlush = false;
    // The x value is the length that is compared with the rails and the ballast width.
    Vec<3, double> sleeperSize = Vec<3, double>(2.0, 0.2, 0.05);
    double sleeperSpacing = 0.5;
    double ballastWidth = 3.0;
    double ballastRise = 0.5;
    double ballastRun = 1.0;
    double railbedCess = 0.25;
    double railbedRise = 0.5;
    double railbedRun = 1.0;
    double railbedSubgrade = 0.0;
    std::wstring railCategory;
    std::wstring sleeperCategory;
    std::wstring ballastCategory;
    std::wstring railbedCategory;
    std::wstring crossingCategory;
    std::vector<Decoration> decorations;
    std::vector<CustomProfile2D> customProfiles;
    double heightTransitionZone = 10.0;

    RailwayStyle() = default;
    RailwayStyle(const RailwayStyle&) = default;
    RailwayStyle(RailwayStyle&&) = default;
    RailwayStyle& operator=(const RailwayStyle&) = default;
    RailwayStyle& operator=(RailwayStyle&&) = default;
    ~RailwayStyle() override;

    StyleType getType() const override { return GetType(); }
    std::wstring getTypeName() const override { return GetTypeName(); }
    void to(Dom& body) const override;
    // Also false without a "geometry" object holding a "track" object.
    bool from(const Dom& body) override;
    void referencedStyles(const StyleReportCallback& visitor) const override;
    bool readyToUse(const StyleCache* cache, const PathResolver* resolver,
                    const StyleReportCallback& report) const override;

    // Must match the place of "Railway" in the name table of Style.cpp and its case in
    // `CreateDefault`.
    static StyleType GetType() { return StyleType(14); }
    static std::wstring GetTypeName() { return L"Railway"; }
};

} // namespace kvon
