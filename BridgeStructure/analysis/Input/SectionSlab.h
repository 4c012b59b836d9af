#pragma once

// The slab of a cross-section: its offset and overhang limits (NaN when unset).

#include <Oriv_Json/Dom.h>

#include <limits>

namespace kvon::BridgeAnalysis::Input {

class SectionSlab {
public:
    double offset() const { return m_offset; }
    void setOffset(double value) { m_offset = value; }
    double overhangLimitLeft() const { return m_overhangLimitLeft; }
    void setOverhangLimitLeft(double value) { m_overhangLimitLeft = value; }
    double overhangLimitRight() const { return m_overhangLimitRight; }
    void setOverhangLimitRight(double value) { m_overhangLimitRight = value; }

    bool hasPropertiesSet() const;

    bool fromDom(const Dom& value);
    Dom& toDom(Dom& value) const;

    bool operator==(const SectionSlab& other) const;
    bool operator!=(const SectionSlab& other) const { return !(*this == other); }

private:
    void unset();

    double m_offset = std::numeric_limits<double>::quiet_NaN();
    double m_overhangLimitLeft = std::numeric_limits<double>::quiet_NaN();
    double m_overhangLimitRight = std::numeric_limits<double>::quiet_NaN();
};

} // namespace kvon::BridgeAnalysis::Input
