#pragma once

// A barrier: a box of a given size repeated at a spacing, with one material
// style for each of its six faces.

#include <Styles/Style.h>

#include <Oriv_Platform/Math/Vec.h>

namespace kvon {

struct BarrierStyle : public Style {
    Vec<3, double> size = Vec<3, double>(1.0, 1.0, 1.0);
    double spacing = 2.0;
    std::wstring leftMaterial;
    std::wstring rightMaterial;
    std::wstring topMaterial;
    std::wstring bottomMaterial;
    std::wstring beginMaterial;
    std::wstring endMaterial;

    BarrierStyle() = default;
    BarrierStyle(const BarrierStyle&) = default;
    BarrierStyle(BarrierStyle&&) = default;
    BarrierStyle& operator=(const BarrierStyle&) = default;
    BarrierStyle& operator=(BarrierStyle&&) = default;
    ~BarrierStyle() override;

    StyleType getType() const override { return GetType(); }
    std::wstring getTypeName() const override { return GetTypeName(); }
    void to(Dom& body) const override;
    bool from(const Dom& body) override;
    void referencedStyles(const StyleReportCallback& visitor) const override;
    bool readyToUse(const StyleCache* cache, const PathResolver* resolver,
                    const StyleReportCallback& report) const override;

    static StyleType GetType() { return StyleType(1); }
    static std::wstring GetTypeName() { return L"Barrier"; }
};

} // namespace kvon
