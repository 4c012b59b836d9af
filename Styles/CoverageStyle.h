#pragma once

// Flat area features drawn as a fill, an outline band along the boundary,
// or both; and the stripes of a parking row.

#include <Styles/Style.h>

#include <Oriv_Platform/Math/Vec.h>

#include <cstdint>

namespace kvon {

struct CoverageStyle : public Style {
    std::wstring fillStyle;    // material or material group id; empty: no fill
    std::wstring outlineStyle; // material or material group id; empty: no outline
    double outlineBufferWidth = 0.25;

    CoverageStyle() = default;
    CoverageStyle(const CoverageStyle&) = default;
    CoverageStyle(CoverageStyle&&) = default;
    CoverageStyle& operator=(const CoverageStyle&) = default;
    CoverageStyle& operator=(CoverageStyle&&) = default;
    ~CoverageStyle() override;

    StyleType getType() const override { return GetType(); }
    std::wstring getTypeName() const override { return GetTypeName(); }
    void to(Dom& body) const override;
    bool from(const Dom& body) override;
    void referencedStyles(const StyleReportCallback& visitor) const override;
    bool readyToUse(const StyleCache* cache, const PathResolver* resolver,
                    const StyleReportCallback& report) const override;

    static StyleType GetType() { return StyleType(2); }
    static std::wstring GetTypeName() { return L"Coverage"; }
};

struct ParkingAreaStyle : public CoverageStyle {
    ParkingAreaStyle() = default;
    ParkingAreaStyle(const ParkingAreaStyle&) = default;
    ParkingAreaStyle(ParkingAreaStyle&&) = default;
    ParkingAreaStyle& operator=(const ParkingAreaStyle&) = default;
    ParkingAreaStyle& operator=(ParkingAreaStyle&&) = default;
    ~ParkingAreaStyle() override;

    StyleType getType() const override { return GetType(); }
    std::wstring getTypeName() const override { return GetTypeName(); }
    static StyleType GetType() { return StyleType(25); }
    static std::wstring GetTypeName() { return L"ParkingArea"; }
};

struct ProjectSiteStyle : public CoverageStyle {
    ProjectSiteStyle() { outlineBufferWidth = 5.0; }
    ProjectSiteStyle(const ProjectSiteStyle&) = default;
    ProjectSiteStyle(ProjectSiteStyle&&) = default;
    ProjectSiteStyle& operator=(const ProjectSiteStyle&) = default;
    ProjectSiteStyle& operator=(ProjectSiteStyle&&) = default;
    ~ProjectSiteStyle() override;

    StyleType getType() const override { return GetType(); }
    std::wstring getTypeName() const override { return GetTypeName(); }
    static StyleType GetType() { return StyleType(3); }
    static std::wstring GetTypeName() { return L"Area of Interest"; }
};

struct WatershedStyle : public CoverageStyle {
    WatershedStyle() { outlineBufferWidth = 5.0; }
    WatershedStyle(const WatershedStyle&) = default;
    WatershedStyle(WatershedStyle&&) = default;
    WatershedStyle& operator=(const WatershedStyle&) = default;
    WatershedStyle& operator=(WatershedStyle&&) = default;
    ~WatershedStyle() override;

    StyleType getType() const override { return GetType(); }
    std::wstring getTypeName() const override { return GetTypeName(); }
    static StyleType GetType() { return StyleType(19); }
    static std::wstring GetTypeName() { return L"Watershed"; }
};

struct ParkingRowStyle : public Style {
    std::wstring stripeStyle;
    double stripeWidth = 0.1016;
    bool useIslandFillStyle = false;
    std::wstring islandFillStyle;
    // Carried for the consumers; no body member and no operation here uses them.
    Vec<2, double> extraPair = Vec<2, double>(0.5, 0.5);
    uint64_t extraValue = 0;

    ParkingRowStyle() = default;
    ParkingRowStyle(const ParkingRowStyle&) = default;
    ParkingRowStyle(ParkingRowStyle&&) = default;
    ParkingRowStyle& operator=(const ParkingRowStyle&) = default;
    ParkingRowStyle& operator=(ParkingRowStyle&&) = default;
    ~ParkingRowStyle() override;

    StyleType getType() const override { return GetType(); }
    std::wstring getTypeName() const override { return GetTypeName(); }
    void to(Dom& body) const override;
    bool from(const Dom& body) override;
    void referencedStyles(const StyleReportCallback& visitor) const override;
    bool readyToUse(const StyleCache* cache, const PathResolver* resolver,
                    const StyleReportCallback& report) const override;

    static StyleType GetType() { return StyleType(24); }
    static std::wstring GetTypeName() { return L"ParkingRow"; }
};

} // namespace kvon
