#pragma once

// Linear features drawn as a tube along a line (painted lines and stripes,
// curb edges, breaklines, transverse lines), and the drawing parameters of
// a markup that the draw tools hand to the markup generator.

#include <Styles/Style.h>

#include <Oriv_Platform/Math/Color.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <cstdint>

namespace kvon {

struct LinearFeatureStyle : public Style {
    enum LineType : int32_t {
        PaintLine = 0,
        PaintStripe = 1,
        Breakline = 2,
        TopOfCurb = 3,
        BottomOfCurb = 4,
        Transverse = 5,
    };
    struct Geometry {
        double width = 0.05;
        double heightOffset = 0.0;
    };
    struct Materials {
        std::wstring tube;
        std::wstring cap;
    };

    LineType lineType = PaintLine;
    Geometry geometry;
    Materials materials;
    std::wstring featureCode;

    LinearFeatureStyle() = default;
    LinearFeatureStyle(const LinearFeatureStyle&) = default;
    LinearFeatureStyle(LinearFeatureStyle&&) = default;
    LinearFeatureStyle& operator=(const LinearFeatureStyle&) = default;
    LinearFeatureStyle& operator=(LinearFeatureStyle&&) = default;
    ~LinearFeatureStyle() override;

    StyleType getType() const override { return GetType(); }
    std::wstring getTypeName() const override { return GetTypeName(); }
    void to(Dom& body) const override;
    // False without "lineType".
    bool from(const Dom& body) override;
    void referencedStyles(const StyleReportCallback& visitor) const override;
    bool readyToUse(const StyleCache* cache, const PathResolver* resolver,
                    const StyleReportCallback& report) const override;

    static StyleType GetType() { return StyleType(28); }
    static std::wstring GetTypeName() { return L"LinearFeature"; }
};

struct MarkupStyle {
    std::wstring baseAssetType;
    std::wstring strokeFile;
    std::wstring fillFile;
    double scaleX = 1.0;
    double scaleY = 1.0;
    double fillScale = 1.0;
    double smoothParam = 0.0;
    GeometryBuffer::CornerCurveType smoothType = GeometryBuffer::CornerCurveType(0);
    Color color;
    double heightOffset = 0.5;
    bool drawControlPolyline = false;
    bool allowEdit3d = false;
    bool auxiliaryFlag = false;
    double instanceSpacing = 0.0;
    double spacingVariance = 0.0;
    double scaleVariance = 0.0;
    bool randomRotZ = false;

    // Null texts count as empty.
    MarkupStyle(const wchar_t* baseAssetType = L"", const wchar_t* strokeFile = L"",
                const wchar_t* fillFile = L"", double scaleX = 1.0, double scaleY = 1.0,
                double fillScale = 1.0, double smoothParam = 0.0,
                GeometryBuffer::CornerCurveType smoothType = GeometryBuffer::CornerCurveType(0),
                Color color = Color(), double heightOffset = 0.5, bool drawControlPolyline = false,
                bool allowEdit3d = false, bool auxiliaryFlag = false, double instanceSpacing = 0.0,
                double spacingVariance = 0.0, double scaleVariance = 0.0, bool randomRotZ = false);
    MarkupStyle(const MarkupStyle&) = default;
    MarkupStyle(MarkupStyle&&) = default;
    MarkupStyle& operator=(const MarkupStyle&) = default;
    MarkupStyle& operator=(MarkupStyle&&) = default;
    ~MarkupStyle();
};

} // namespace kvon
