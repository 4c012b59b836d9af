#pragma once

// The facades of generated buildings: a theme is a catalogue of facade cells;
// a facade style names a theme and holds layouts of facade arrangements, each
// a vertical pattern over floor arrangements, each a pattern over the cells.
// The patterns are kept as text here (FacadePattern parses them).

#include <Styles/Style.h>

#include <Oriv_Platform/Math/Mat.h>
#include <Oriv_Platform/Math/Vec.h>

#include <vector>

namespace kvon {

struct FacadeTheme : public Style {
    struct FacadeCell {
        std::wstring id; // the symbol floor patterns name the cell by
        std::wstring texture;
        std::wstring geometry;
        Vec<2, double> size;
        Mat<4, double> geometryTransform;
    };

    std::vector<FacadeCell> cells;
    std::wstring preview;
    bool supportsBuildingBaseColor = false;

    FacadeTheme() = default;
    FacadeTheme(const FacadeTheme&) = default;
    FacadeTheme(FacadeTheme&&) = default;
    FacadeTheme& operator=(const FacadeTheme&) = default;
    FacadeTheme& operator=(FacadeTheme&&) = default;
    ~FacadeTheme() override;

    StyleType getType() const override { return GetType(); }
    std::wstring getTypeName() const override { return GetTypeName(); }
    void to(Dom& body) const override;
    // False when "cells" is not an array.
    bool from(const Dom& body) override;
    void referencedResources(const StyleReportCallback& visitor) const override;
    bool readyToUse(const StyleCache* cache, const PathResolver* resolver,
                    const StyleReportCallback& report) const override;

    static StyleType GetType() { return StyleType(8); }
    static std::wstring GetTypeName() { return L"FacadeTheme"; }
};

struct FacadeStyle : public Style {
    struct FloorArrangement {
        std::wstring id;
        std::wstring pattern; // over the ids of the theme's cells
    };
    struct FacadeArrangement {
        std::wstring id;
        std::wstring verticalPattern; // over the ids of floorArrangements
        std::wstring roofDecoration;
        std::vector<FloorArrangement> floorArrangements;
    };
    struct FacadeLayout {
        std::wstring id;
        std::vector<FacadeArrangement> facadeArrangements;
    };

    std::wstring theme;
    std::wstring defaultMaterial;
    std::vector<FacadeLayout> layouts;

    FacadeStyle() = default;
    FacadeStyle(const FacadeStyle&) = default;
    FacadeStyle(FacadeStyle&&) = default;
    FacadeStyle& operator=(const FacadeStyle&) = default;
    FacadeStyle& operator=(FacadeStyle&&) = default;
    ~FacadeStyle() override;

    StyleType getType() const override { return GetType(); }
    std::wstring getTypeName() const override { return GetTypeName(); }
    void to(Dom& body) const override;
    // False without a theme id, or when "layouts" is not an array.
    bool from(const Dom& body) override;
    void referencedStyles(const StyleReportCallback& visitor) const override;
    bool readyToUse(const StyleCache* cache, const PathResolver* resolver,
                    const StyleReportCallback& report) const override;

    static StyleType GetType() { return StyleType(7); }
    static std::wstring GetTypeName() { return L"Facade"; }
};

} // namespace kvon
