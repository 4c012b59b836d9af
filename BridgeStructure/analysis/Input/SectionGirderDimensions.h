#pragma once

// The principal dimensions of a girder section: web, flanges, top width and,
// for tubs, the bottom flange overhang and web slope (NaN when unset).

#include <Oriv_Json/Dom.h>

#include <limits>

namespace kvon::BridgeAnalysis::Input {

class SectionGirderDimensions {
public:
    double webDepth() const { return m_webDepth; }
    void setWebDepth(double value) { m_webDepth = value; }
    double topFlangeWidth() const { return m_topFlangeWidth; }
    void setTopFlangeWidth(double value) { m_topFlangeWidth = value; }
    double btmFlangeWidth() const { return m_btmFlangeWidth; }
    void setBtmFlangeWidth(double value) { m_btmFlangeWidth = value; }
    double topFlangeThick() const { return m_topFlangeThick; }
    void setTopFlangeThick(double value) { m_topFlangeThick = value; }
    double btmFlangeThick() const { return m_btmFlangeThick; }
    void setBtmFlangeThick(double value) { m_btmFlangeThick = value; }
    double webThick() const { return m_webThick; }
    void setWebThick(double value) { m_webThick = value; }
    double topWidth() const { return m_topWidth; }
    void setTopWidth(double value) { m_topWidth = value; }
    double btmFlangeOverhang() const { return m_btmFlangeOverhang; }
    void setBtmFlangeOverhang(double value) { m_btmFlangeOverhang = value; }
    double webSlope() const { return m_webSlope; }
    void setWebSlope(double value) { m_webSlope = value; }

    // A steel plate girder: all five web and flange values and a web no
    // thicker than a plate.
    bool isIPlate() const;
    // A steel tub: the bottom flange width is not needed.
    bool isTub() const;
    // Unless the web depth is 0 or less (a NaN depth counts as set).
    bool hasPropertiesSet() const;
    void clear();

    bool fromDom(const Dom& value);
    Dom& toDom(Dom& value) const;

    bool operator==(const SectionGirderDimensions& other) const;
    bool operator!=(const SectionGirderDimensions& other) const { return !(*this == other); }

private:
    double m_webDepth = 0;
    double m_topFlangeWidth = 0;
    double m_btmFlangeWidth = 0;
    double m_topFlangeThick = 0;
    double m_btmFlangeThick = 0;
    double m_webThick = 0;
    double m_topWidth = 0;
    double m_btmFlangeOverhang = std::numeric_limits<double>::quiet_NaN();
    double m_webSlope = std::numeric_limits<double>::quiet_NaN();
};

} // namespace kvon::BridgeAnalysis::Input
