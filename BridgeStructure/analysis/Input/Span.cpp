#include "Span.h"

#include <BridgeStructure/analysis/RecordJson.h>

namespace kvon::BridgeAnalysis::Input {

bool Span::fromDom(const Dom& value)
{
    *this = Span();
    if (value.has("overWater"))
        m_overWater = value["overWater"].asBool(false);
    if (value.has("harpTendons"))
        m_harpTendons = value["harpTendons"].asBool(false);
    if (value.has("effectiveLength"))
        m_effectiveLength = value["effectiveLength"].asDouble(0.0);
    if (value.has("skewAngle"))
        m_skewAngle = value["skewAngle"].asDouble(0.0);
    if (value.has("skewAngleEnd"))
        m_skewAngleEnd = value["skewAngleEnd"].asDouble(0.0);
    if (value.has("deckThickness"))
        m_deckThickness = value["deckThickness"].asDouble(0.0);
    if (value.has("roadwayOverhang"))
        m_roadwayOverhang = value["roadwayOverhang"].asDouble(0.0);
    if (value.has("transGirderBaseOffset"))
        m_transGirderBaseOffset = value["transGirderBaseOffset"].asDouble(0.0);
    if (value.has("sdl"))
        m_superimposedDeadload = value["sdl"].asDouble(0.0);
    Json::readNumbers(value["girderSpacing"], m_girderSpacings);
    Json::readNumbers(value["girderStartGaps"], m_girderStartGaps);
    Json::readNumbers(value["girderEndGaps"], m_girderEndGaps);
    Json::readTexts(value["longGirderGroups"], m_girderGroupReferenceIDs);
    return true;
}

Dom& Span::toDom(Dom& value) const
{
    if (m_overWater)
        value["overWater"] = true;
    if (m_skewAngle * m_skewAngle > 1e-4)
        Json::putNumber(value, "skewAngle", m_skewAngle);
    if (m_lastSpan) {
        const double change = m_skewAngleEnd - m_skewAngle;
        if (change * change > 1e-4 || m_skewAngleEnd * m_skewAngleEnd > 1e-4)
            Json::putNumber(value, "skewAngleEnd", m_skewAngleEnd);
    }
    Json::putPositive(value, "effectiveLength", m_effectiveLength);
    Json::putPositive(value, "deckThickness", m_deckThickness);
    Json::putNumber(value, "roadwayOverhang", m_roadwayOverhang);
    Json::putNumber(value, "transGirderBaseOffset", m_transGirderBaseOffset);
    Json::putPositive(value, "sdl", m_superimposedDeadload);
    value["harpTendons"] = m_harpTendons;
    Json::putNumbers(value, "girderSpacing", m_girderSpacings);
    Json::putNumbers(value, "girderStartGaps", m_girderStartGaps);
    Json::putNumbers(value, "girderEndGaps", m_girderEndGaps);
    Json::putTexts(value, "longGirderGroups", m_girderGroupReferenceIDs);
    return value;
}

} // namespace kvon::BridgeAnalysis::Input
