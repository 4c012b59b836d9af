#pragma once

// A reusable grading method: a fixed width, or fixed cut and fill slopes
// (run over rise) with an optional limit, and the cut and fill materials.

#include <Styles/Style.h>

#include <cstdint>

namespace kvon {

struct GradingStyle : public Style {
    int32_t type = 0; // 0 fixed width, 1 fixed slope
    double width = 10.0;
    double cutRun = 2.0;
    double cutRise = 1.0;
    double fillRun = 3.0;
    double fillRise = 1.0;
    double limit = 50.0;
    bool hasLimit = false;
    std::wstring cutMaterial;  // material or material group id
    std::wstring fillMaterial; // material or material group id

    GradingStyle() = default;
    GradingStyle(const GradingStyle&) = default;
    GradingStyle(GradingStyle&&) = default;
    GradingStyle& operator=(const GradingStyle&) = default;
    GradingStyle& operator=(GradingStyle&&) = default;
    ~GradingStyle() override;

    // Rise over run.
    double GetCutSlope() const { return cutRise / cutRun; }
    double GetFillSlope() const { return fillRise / fillRun; }

    StyleType getType() const override { return GetType(); }
    std::wstring getTypeName() const override { return GetTypeName(); }
    void to(Dom& body) const override;
    bool from(const Dom& body) override;
    void referencedStyles(const StyleReportCallback& visitor) const override;
    bool readyToUse(const StyleCache* cache, const PathResolver* resolver,
                    const StyleReportCallback& report) const override;

    static StyleType GetType() { return StyleType(22); }
    static std::wstring GetTypeName() { return L"Grading"; }
};

} // namespace kvon
