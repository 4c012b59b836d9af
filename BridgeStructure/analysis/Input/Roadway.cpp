#include "Roadway.h"

#include <BridgeStructure/analysis/RecordJson.h>

namespace kvon::BridgeAnalysis::Input {

namespace {

// From just below 0 up; the unset -1 stays out.
void putChainage(Dom& value, const char* key, double chainage)
{
    if (chainage > 0.001 || chainage * chainage <= 1e-6)
        Json::putNumber(value, key, chainage);
}

} // namespace

void Roadway::unset()
{
    *this = Roadway();
}

bool Roadway::fromDom(const Dom& value)
{
    unset();
    if (value.has("width"))
        m_width = value["width"].asDouble(0.0);
    if (value.has("wearingSurfaceThickness"))
        m_wearingSurfaceThickness = value["wearingSurfaceThickness"].asDouble(0.0);
    if (value.has("roadType"))
        Json::readWord(value["roadType"], Json::RoadTypeWords, m_roadType);
    if (value.has("trafficType"))
        Json::readWord(value["trafficType"], Json::TrafficCodeWords, m_trafficCode);
    if (value.has("trafficDirn"))
        Json::readWord(value["trafficDirn"], Json::TrafficDirectionWords, m_trafficDirection);
    if (value.has("chainageStart"))
        m_startChainage = value["chainageStart"].asDouble(0.0);
    if (value.has("bridgeChainageStart"))
        m_startBridgeChainage = value["bridgeChainageStart"].asDouble(0.0);
    if (value.has("bridgeChainageEnd"))
        m_endBridgeChainage = value["bridgeChainageEnd"].asDouble(0.0);
    const Dom& alignment = value["alignment"];
    if (alignment.isArray()) {
        for (const Dom& element : alignment.array()) {
            m_hAlignment.emplace_back();
            m_hAlignment.back().fromDom(element);
        }
    }
    m_vProfile.fromDom(value);
    return true;
}

Dom& Roadway::toDom(Dom& value) const
{
    Json::putPositive(value, "width", m_width);
    Json::putPositive(value, "wearingSurfaceThickness", m_wearingSurfaceThickness);
    Json::putWord(value, "roadType", Json::RoadTypeWords, m_roadType);
    Json::putWord(value, "trafficType", Json::TrafficCodeWords, m_trafficCode);
    Json::putWord(value, "trafficDirn", Json::TrafficDirectionWords, m_trafficDirection);
    putChainage(value, "chainageStart", m_startChainage);
    putChainage(value, "bridgeChainageStart", m_startBridgeChainage);
    putChainage(value, "bridgeChainageEnd", m_endBridgeChainage);
    if (!m_hAlignment.empty()) {
        Dom& alignment = value["alignment"].toArray();
        for (const HAlignmentElement& element : m_hAlignment)
            element.toDom(alignment.append(Dom::Object()));
    }
    // Offsets and elevations go in pairs: a profile with a number that has
    // no JSON form is left out whole.
    if (m_vProfile.isValid() && Json::allFinite(m_vProfile.offsets()) && Json::allFinite(m_vProfile.elevations()))
        m_vProfile.toDom(value["verticalAlignment"].toObject());
    return value;
}

RoadType roadTypeFromClassification(const std::wstring& classification)
{
    if (classification == L"Freeway")
        return RoadType::CONTROLLED_ACCESS;
    if (classification == L"Arterial")
        return RoadType::MAJOR;
    if (classification == L"Local")
        return RoadType::PRINCIPAL;
    if (classification == L"Collector")
        return RoadType::OTHER_PUBLIC;
    return RoadType::NotSet;
}

} // namespace kvon::BridgeAnalysis::Input
