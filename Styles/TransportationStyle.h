#pragma once

// Common base of the styles of linear transportation features (streets,
// railways, bridges): how the feature is built (normal, bridge, tunnel), the
// material group whose categories give its materials, and how it is graded.
// Its records of custom profiles and decorations are shared by the kinds.

#include <Styles/InstancedModelStyle.h>
#include <Styles/Style.h>

#include <Oriv_Platform/Math/Mat.h>
#include <Oriv_Platform/Math/Vec.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kvon {

struct TransportationStyle : public Style {
    enum TransportationType : int32_t { Normal = 0, Bridge = 1, Tunnel = 2 };

    struct BridgeData {
        double thickness = 1.0;
        Vec<2, double> pylonSize = Vec<2, double>(3.0, 1.0);
        double pylonSpacing = 25.0;
        double pylonSpacingOffset = 0.0;
        bool pylonIsHidden = false;
        std::wstring bottomCategory;
        std::wstring outerCategory;
        std::wstring pylonCategory;
    };

    struct TunnelData {
        double height = 5.0;
        double radius = 5.0;
        double wallThickness = 0.5;
        double centerOffset = 0.0;
        bool isCircular = false;
        bool isHidden = false;
        std::wstring topCategory;
        std::wstring bottomCategory;
        std::wstring innerCategory;
        std::wstring outerCategory;
    };

    // A 2-D profile swept along the feature.
    struct CustomProfile2D {
        struct Geometry {
            Vec<2, double> offset;
            Vec<2, double> scaling = Vec<2, double>(1.0, 1.0);
            double rotAngle = 0.0; // degrees
            std::vector<Vec<2, double>> profilePath;

            // translation x rotation x scale, on (x, y, 1).
            Mat<3, double> getTransform() const;
        };

        std::wstring profileFile;
        std::wstring profileModel;
        Geometry geometry;
        uint64_t relativeToTrack = 0;
        std::wstring style = L"Material/Colors/White";
        std::wstring category;
        bool doubleSided = true;

        bool from(const Dom& body);
        void to(Dom& body) const;
    };

    // An instanced model repeated along the feature.
    struct Decoration {
        uint64_t relativeToTrack = 0;
        std::wstring instancedModel;
        Vec<2, double> offset;
        double spacing = 10.0;
        double spacingOffset = 0.0;
        InstancedModelStyle::Transform transform;
        std::wstring category;
        bool tilting = false;
    };

    static const double DefaultCutSlope;
    static const double DefaultFillSlope;
    static const double DefaultGradingBufferWidth;
    static const bool DefaultUseCrossGrade;
    static const bool DefaultUseSlopeGrading;
    static const double UseAutomaticTransitionLength;
    static const double DefaultSublayerWidth;
    static const double DefaultSublayerDepth;

    TransportationType type = Normal;
    std::wstring materialGroup;
    BridgeData bridge;
    TunnelData tunnel;
    double offset = 0.0;
    bool isMirrored = false;
    double cutSlope = DefaultCutSlope;
    double fillSlope = DefaultFillSlope;
    double bufferWidth = DefaultGradingBufferWidth;
    bool useCrossGrade = DefaultUseCrossGrade;
    bool useSlopeGrading = DefaultUseSlopeGrading;
    double defaultTransitionLength = UseAutomaticTransitionLength;

    TransportationStyle() = default;
    TransportationStyle(const TransportationStyle&) = default;
    TransportationStyle(TransportationStyle&&) = default;
    TransportationStyle& operator=(const TransportationStyle&) = default;
    TransportationStyle& operator=(TransportationStyle&&) = default;
    ~TransportationStyle() override;

    StyleType getType() const override { return GetType(); }
    std::wstring getTypeName() const override { return GetTypeName(); }
    void to(Dom& body) const override;
    // False when the base check fails or the body has no "type".
    bool from(const Dom& body) override;
    void referencedStyles(const StyleReportCallback& visitor) const override;
    bool readyToUse(const StyleCache* cache, const PathResolver* resolver, const StyleReportCallback& report) const override;

    static StyleType GetType() { return StyleType(0); }
    static std::wstring GetTypeName() { return L"Undefined"; }

    static bool ReadDecoration(Decoration& decoration, const Dom& body);
    static void WriteDecoration(const Decoration& decoration, Dom& body);
};

// One group of the sublayers of a road.
struct SublayersGroup {
    double sublayerWidth = 0.0;
    double sublayerDepth = 0.0;
    std::wstring sublayerMaterial;

    bool from(const Dom& body);
    void to(Dom& body) const;
    bool isValid() const;
    static SublayersGroup defaultSublayersGroup();
};

struct SublayersData {
    std::vector<SublayersGroup> groups;

    SublayersData() = default;
    // JSON text; an empty text gives no groups.
    explicit SublayersData(const std::wstring& json);

    bool from(const Dom& body);
    void to(Dom& body) const;
    std::string ToJson() const;
    static SublayersData defaultSublayersData();
};

} // namespace kvon
