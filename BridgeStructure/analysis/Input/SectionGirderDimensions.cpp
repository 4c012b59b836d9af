#include "SectionGirderDimensions.h"

#include <BridgeStructure/analysis/RecordJson.h>
#include <BridgeStructure/analysis/Tolerance.h>

#include <cmath>

namespace kvon::BridgeAnalysis::Input {

namespace {

bool isNonZeroDimension(double value)
{
    return value * value > 1e-8;
}

} // namespace

bool SectionGirderDimensions::isIPlate() const
{
    const bool flanges = isNonZeroDimension(m_webDepth) && isNonZeroDimension(m_topFlangeWidth)
        && isNonZeroDimension(m_btmFlangeWidth) && isNonZeroDimension(m_topFlangeThick)
        && isNonZeroDimension(m_btmFlangeThick);
    // A web of up to 125 mm is still a plate.
    const bool plateWeb = m_webThick < 0.1249 || Tolerance::agrees(m_webThick, 0.125, 1e-8);
    return flanges && isNonZeroDimension(m_webThick) && plateWeb;
}

bool SectionGirderDimensions::isTub() const
{
    return isNonZeroDimension(m_webDepth) && isNonZeroDimension(m_topFlangeWidth)
        && isNonZeroDimension(m_topFlangeThick) && isNonZeroDimension(m_btmFlangeThick)
        && isNonZeroDimension(m_webThick) && isNonZeroDimension(m_topWidth);
}

bool SectionGirderDimensions::hasPropertiesSet() const
{
    return !(m_webDepth <= 0);
}

void SectionGirderDimensions::clear()
{
    *this = SectionGirderDimensions();
}

bool SectionGirderDimensions::fromDom(const Dom& value)
{
    clear();
    if (value.has("webDepth"))
        m_webDepth = value["webDepth"].asDouble(0.0);
    if (value.has("topFlangeWidth"))
        m_topFlangeWidth = value["topFlangeWidth"].asDouble(0.0);
    if (value.has("btmFlangeWidth"))
        m_btmFlangeWidth = value["btmFlangeWidth"].asDouble(0.0);
    if (value.has("topFlangeThick"))
        m_topFlangeThick = value["topFlangeThick"].asDouble(0.0);
    if (value.has("btmFlangeThick"))
        m_btmFlangeThick = value["btmFlangeThick"].asDouble(0.0);
    if (value.has("webThick"))
        m_webThick = value["webThick"].asDouble(0.0);
    if (value.has("topWidth"))
        m_topWidth = value["topWidth"].asDouble(0.0);
    if (value.has("btmFlangeOverhang"))
        m_btmFlangeOverhang = value["btmFlangeOverhang"].asDouble(0.0);
    if (value.has("webSlope"))
        m_webSlope = value["webSlope"].asDouble(0.0);
    return true;
}

Dom& SectionGirderDimensions::toDom(Dom& value) const
{
    Json::putPositive(value, "webDepth", m_webDepth);
    Json::putPositive(value, "topFlangeWidth", m_topFlangeWidth);
    Json::putPositive(value, "btmFlangeWidth", m_btmFlangeWidth);
    Json::putPositive(value, "topFlangeThick", m_topFlangeThick);
    Json::putPositive(value, "btmFlangeThick", m_btmFlangeThick);
    Json::putPositive(value, "webThick", m_webThick);
    Json::putPositive(value, "topWidth", m_topWidth);
    Json::putNotNegative(value, "btmFlangeOverhang", m_btmFlangeOverhang);
    Json::putNotNegative(value, "webSlope", m_webSlope);
    return value;
}

bool SectionGirderDimensions::operator==(const SectionGirderDimensions& other) const
{
    return Tolerance::agreesOrNaN(m_webDepth, other.m_webDepth, 1e-8)
        && Tolerance::agreesOrNaN(m_topFlangeWidth, other.m_topFlangeWidth, 1e-8)
        && Tolerance::agreesOrNaN(m_btmFlangeWidth, other.m_btmFlangeWidth, 1e-8)
        && Tolerance::agreesOrNaN(m_topFlangeThick, other.m_topFlangeThick, 1e-8)
        && Tolerance::agreesOrNaN(m_btmFlangeThick, other.m_btmFlangeThick, 1e-8)
        && Tolerance::agreesOrNaN(m_webThick, other.m_webThick, 1e-8)
        && Tolerance::agreesOrNaN(m_topWidth, other.m_topWidth, 1e-8)
        && Tolerance::agreesOrNaN(m_btmFlangeOverhang, other.m_btmFlangeOverhang, 1e-8)
        && Tolerance::agreesOrNaN(m_webSlope, other.m_webSlope, 1e-8);
}

} // namespace kvon::BridgeAnalysis::Input
