#include "SuperStructure.h"

#include <BridgeStructure/analysis/RecordJson.h>

namespace kvon::BridgeAnalysis::Input {

std::shared_ptr<Roadway>& SuperStructure::roadway()
{
    if (!m_roadway)
        m_roadway = std::make_shared<Roadway>();
    return m_roadway;
}

void SuperStructure::unset()
{
    m_overWater = false;
    m_harpTendons = false;
    m_skewAngle = m_chainageStart = m_chainageEnd = m_superimposedDeadload = m_deckThickness = 0;
    m_girderContinuity = GirderContinuityType::CONTINUOUS_SLAB;
    m_spans.clear();
    m_sections.clear();
    m_girders.clear();
    m_girderGroups.clear();
    m_materials.clear();
    if (m_roadway)
        m_roadway->unset();
}

bool SuperStructure::fromDom(const Dom& value)
{
    unset();
    if (value.has("skewAngle"))
        m_skewAngle = value["skewAngle"].asDouble(0.0);
    if (value.has("chainageStart"))
        m_chainageStart = value["chainageStart"].asDouble(0.0);
    if (value.has("chainageEnd"))
        m_chainageEnd = value["chainageEnd"].asDouble(0.0);
    if (value.has("sdl"))
        m_superimposedDeadload = value["sdl"].asDouble(0.0);
    if (value.has("deckThickness"))
        m_deckThickness = value["deckThickness"].asDouble(0.0);
    if (value.has("overWater"))
        m_overWater = value["overWater"].asBool(false);
    if (value.has("harpTendons"))
        m_harpTendons = value["harpTendons"].asBool(false);
    if (value.has("girderContinuity"))
        Json::readWord(value["girderContinuity"], Json::GirderContinuityWords, m_girderContinuity);
    Json::readRecords(value["spans"], m_spans);
    Json::readRecords(value["sections"], m_sections);
    Json::readRecords(value["girders"], m_girders);
    Json::readRecords(value["girderGroups"], m_girderGroups);
    Json::readRecords(value["materials"], m_materials);
    // Read into the kept roadway, which a document without one leaves empty.
    roadway();
    if (value.has("roadway"))
        m_roadway->fromDom(value["roadway"]);
    return true;
}

Dom& SuperStructure::toDom(Dom& value) const
{
    if (m_skewAngle * m_skewAngle > 1e-4)
        Json::putNumber(value, "skewAngle", m_skewAngle);
    Json::putPositive(value, "chainageStart", m_chainageStart);
    Json::putPositive(value, "chainageEnd", m_chainageEnd);
    Json::putPositive(value, "sdl", m_superimposedDeadload);
    Json::putPositive(value, "deckThickness", m_deckThickness);
    if (m_overWater)
        value["overWater"] = true;
    value["harpTendons"] = m_harpTendons;
    Json::putWord(value, "girderContinuity", Json::GirderContinuityWords, m_girderContinuity);
    Json::putRecords(value, "spans", m_spans);
    Json::putRecords(value, "sections", m_sections);
    Json::putRecords(value, "girders", m_girders);
    Json::putRecords(value, "girderGroups", m_girderGroups);
    Json::putRecords(value, "materials", m_materials);
    if (m_roadway)
        m_roadway->toDom(value["roadway"].toObject());
    return value;
}

} // namespace kvon::BridgeAnalysis::Input
