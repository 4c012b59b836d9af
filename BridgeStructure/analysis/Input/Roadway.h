#pragma once

// The roadway a bridge carries: width, surfacing, traffic, chainages and
// its alignment and profile over the bridge.

#include <BridgeStructure/analysis/BridgeAnalysisTypes.h>
#include <BridgeStructure/analysis/Input/HAlignmentElement.h>
#include <BridgeStructure/analysis/Input/VerticalProfile.h>

#include <Oriv_Json/Dom.h>

#include <vector>

namespace kvon::BridgeAnalysis::Input {

class Roadway {
public:
    double width() const { return m_width; }
    void setWidth(double value) { m_width = value; }
    double wearingSurfaceThickness() const { return m_wearingSurfaceThickness; }
    void setWearingSurfaceThickness(double value) { m_wearingSurfaceThickness = value; }
    RoadType roadType() const { return m_roadType; }
    void setRoadType(RoadType type) { m_roadType = type; }
    TrafficCodeType trafficCode() const { return m_trafficCode; }
    void setTrafficCode(TrafficCodeType code) { m_trafficCode = code; }
    TrafficDirectionType trafficDirection() const { return m_trafficDirection; }
    void setTrafficDirection(TrafficDirectionType direction) { m_trafficDirection = direction; }
    // -1 when unset; written from -0.001 up.
    double startChainage() const { return m_startChainage; }
    void setStartChainage(double value) { m_startChainage = value; }
    double startBridgeChainage() const { return m_startBridgeChainage; }
    void setStartBridgeChainage(double value) { m_startBridgeChainage = value; }
    double endBridgeChainage() const { return m_endBridgeChainage; }
    void setEndBridgeChainage(double value) { m_endBridgeChainage = value; }
    std::vector<HAlignmentElement>& hAlignment() { return m_hAlignment; }
    VerticalProfile& vProfile() { return m_vProfile; }
    const VerticalProfile& vProfile() const { return m_vProfile; }

    bool fromDom(const Dom& value);
    Dom& toDom(Dom& value) const;

private:
    friend class SuperStructure;
    void unset();

    double m_width = 0;
    double m_wearingSurfaceThickness = 0;
    RoadType m_roadType = RoadType::NotSet;
    TrafficCodeType m_trafficCode = TrafficCodeType::NotSet;
    TrafficDirectionType m_trafficDirection = TrafficDirectionType::NotSet;
    double m_startChainage = -1;
    double m_startBridgeChainage = -1;
    double m_endBridgeChainage = -1;
    std::vector<HAlignmentElement> m_hAlignment;
    VerticalProfile m_vProfile;
};

// The road type of a road classification text ("Freeway", "Arterial",
// "Local", "Collector", compared exactly); NotSet for any other text.
RoadType roadTypeFromClassification(const std::wstring& classification);

} // namespace kvon::BridgeAnalysis::Input
