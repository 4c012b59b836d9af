#pragma once

// Bodies of water (with their bank), drainage basins (with a bottom) and
// culverts (opening size, end caps and surface).

#include <Styles/Style.h>

#include <Oriv_Platform/Math/Vec.h>

namespace kvon {

struct WaterAreaStyle : public Style {
    double bufferWidth = 0.0;
    double bankWidth = 0.0;
    double waterLevelOffset = 0.0;
    bool aboveGround = false;
    std::wstring surfaceMaterial;
    std::wstring bankMaterial; // required when bankWidth > 0

    WaterAreaStyle() = default;
    WaterAreaStyle(const WaterAreaStyle&) = default;
    WaterAreaStyle(WaterAreaStyle&&) = default;
    WaterAreaStyle& operator=(const WaterAreaStyle&) = default;
    WaterAreaStyle& operator=(WaterAreaStyle&&) = default;
    ~WaterAreaStyle() override;

    StyleType getType() const override { return GetType(); }
    std::wstring getTypeName() const override { return GetTypeName(); }
    void to(Dom& body) const override;
    bool from(const Dom& body) override;
    void referencedStyles(const StyleReportCallback& visitor) const override;
    bool readyToUse(const StyleCache* cache, const PathResolver* resolver,
                    const StyleReportCallback& report) const override;

    static StyleType GetType() { return StyleType(16); }
    static std::wstring GetTypeName() { return L"WaterArea"; }
};

struct DrainageBasinStyle : public WaterAreaStyle {
    std::wstring bottomMaterial;

    DrainageBasinStyle() = default;
    DrainageBasinStyle(const DrainageBasinStyle&) = default;
    DrainageBasinStyle(DrainageBasinStyle&&) = default;
    DrainageBasinStyle& operator=(const DrainageBasinStyle&) = default;
    DrainageBasinStyle& operator=(DrainageBasinStyle&&) = default;
    ~DrainageBasinStyle() override;

    StyleType getType() const override { return GetType(); }
    std::wstring getTypeName() const override { return GetTypeName(); }
    void to(Dom& body) const override;
    bool from(const Dom& body) override;
    void referencedStyles(const StyleReportCallback& visitor) const override;
    bool readyToUse(const StyleCache* cache, const PathResolver* resolver,
                    const StyleReportCallback& report) const override;

    static StyleType GetType() { return StyleType(23); }
    static std::wstring GetTypeName() { return L"DrainageBasin"; }
};

struct CulvertStyle : public Style {
    Vec<2, double> size = Vec<2, double>(0.5, 0.5);
    std::wstring endcapMaterial;
    std::wstring surfaceMaterial;
    std::wstring familyId;

    CulvertStyle() = default;
    CulvertStyle(const CulvertStyle&) = default;
    CulvertStyle(CulvertStyle&&) = default;
    CulvertStyle& operator=(const CulvertStyle&) = default;
    CulvertStyle& operator=(CulvertStyle&&) = default;
    ~CulvertStyle() override;

    StyleType getType() const override { return GetType(); }
    std::wstring getTypeName() const override { return GetTypeName(); }
    void to(Dom& body) const override;
    bool from(const Dom& body) override;
    void referencedStyles(const StyleReportCallback& visitor) const override;
    bool readyToUse(const StyleCache* cache, const PathResolver* resolver,
                    const StyleReportCallback& report) const override;

    static StyleType GetType() { return StyleType(18); }
    static std::wstring GetTypeName() { return L"Culvert"; }
};

} // namespace kvon
