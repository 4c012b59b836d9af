#pragma once

// One span of the superstructure: its length, skew, deck and the girder
// groups it carries.

#include <Oriv_Json/Dom.h>

#include <limits>
#include <string>
#include <vector>

namespace kvon::BridgeAnalysis::Input {

class Span {
public:
    // Not read from JSON: only the last span writes its end skew.
    double lastSpan() const { return m_lastSpan ? 1.0 : 0.0; }
    void setLastSpan(bool value) { m_lastSpan = value; }
    bool overWater() const { return m_overWater; }
    void setOverWater(bool value) { m_overWater = value; }
    bool harpTendons() const { return m_harpTendons; }
    void setHarpTendons(bool value) { m_harpTendons = value; }
    double effectiveLength() const { return m_effectiveLength; }
    void setEffectiveLength(double value) { m_effectiveLength = value; }
    double skewAngle() const { return m_skewAngle; }
    void setSkewAngle(double value) { m_skewAngle = value; }
    double skewAngleEnd() const { return m_skewAngleEnd; }
    void setSkewAngleEnd(double value) { m_skewAngleEnd = value; }
    double deckThickness() const { return m_deckThickness; }
    void setDeckThickness(double value) { m_deckThickness = value; }
    double roadwayOverhang() const { return m_roadwayOverhang; }
    void setRoadwayOverhang(double value) { m_roadwayOverhang = value; }
    double transGirderBaseOffset() const { return m_transGirderBaseOffset; }
    void setTransGirderBaseOffset(double value) { m_transGirderBaseOffset = value; }
    double superimposedDeadload() const { return m_superimposedDeadload; }
    void setSuperimposedDeadload(double value) { m_superimposedDeadload = value; }
    std::vector<double>& girderSpacings() { return m_girderSpacings; }
    std::vector<double>& girderStartGaps() { return m_girderStartGaps; }
    std::vector<double>& girderEndGaps() { return m_girderEndGaps; }
    // The "girderGroupRef" of each group the span carries.
    std::vector<std::wstring>& girderGroupReferenceIDs() { return m_girderGroupReferenceIDs; }

    bool fromDom(const Dom& value);
    Dom& toDom(Dom& value) const;

private:
    bool m_lastSpan = false;
    bool m_overWater = false;
    bool m_harpTendons = true;
    double m_effectiveLength = 0;
    double m_skewAngle = 0;
    double m_skewAngleEnd = 0;
    double m_deckThickness = 0;
    double m_roadwayOverhang = std::numeric_limits<double>::quiet_NaN();
    double m_transGirderBaseOffset = std::numeric_limits<double>::quiet_NaN();
    double m_superimposedDeadload = 0;
    std::vector<double> m_girderSpacings;
    std::vector<double> m_girderStartGaps;
    std::vector<double> m_girderEndGaps;
    std::vector<std::wstring> m_girderGroupReferenceIDs;
};

} // namespace kvon::BridgeAnalysis::Input
