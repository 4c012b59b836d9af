#pragma once

// The superstructure of a bridge: spans, sections, girders and their
// groups, materials and the roadway it carries.

#include <BridgeStructure/analysis/BridgeAnalysisTypes.h>
#include <BridgeStructure/analysis/Input/Girder.h>
#include <BridgeStructure/analysis/Input/GirderGroup.h>
#include <BridgeStructure/analysis/Input/Material.h>
#include <BridgeStructure/analysis/Input/Roadway.h>
#include <BridgeStructure/analysis/Input/Section.h>
#include <BridgeStructure/analysis/Input/Span.h>

#include <Oriv_Json/Dom.h>

#include <memory>
#include <vector>

namespace kvon::BridgeAnalysis::Input {

class SuperStructure {
public:
    bool overWater() const { return m_overWater; }
    void setOverWater(bool value) { m_overWater = value; }
    // True for a new superstructure, false once unset.
    bool harpTendons() const { return m_harpTendons; }
    void setHarpTendons(bool value) { m_harpTendons = value; }
    double skewAngle() const { return m_skewAngle; }
    void setSkewAngle(double value) { m_skewAngle = value; }
    double chainageStart() const { return m_chainageStart; }
    void setChainageStart(double value) { m_chainageStart = value; }
    double chainageEnd() const { return m_chainageEnd; }
    void setChainageEnd(double value) { m_chainageEnd = value; }
    double superimposedDeadload() const { return m_superimposedDeadload; }
    void setSuperimposedDeadload(double value) { m_superimposedDeadload = value; }
    double deckThickness() const { return m_deckThickness; }
    void setDeckThickness(double value) { m_deckThickness = value; }
    // Created when absent.
    std::shared_ptr<Roadway>& roadway();
    std::vector<std::shared_ptr<Span>>& spans() { return m_spans; }
    std::vector<std::shared_ptr<Section>>& sections() { return m_sections; }
    std::vector<std::shared_ptr<Girder>>& girders() { return m_girders; }
    std::vector<std::shared_ptr<GirderGroup>>& girderGroups() { return m_girderGroups; }
    std::vector<std::shared_ptr<Material>>& materials() { return m_materials; }
    GirderContinuityType girderContinuity() const { return m_girderContinuity; }
    void setGirderContinuity(GirderContinuityType type) { m_girderContinuity = type; }

    bool fromDom(const Dom& value);
    Dom& toDom(Dom& value) const;

private:
    friend class Bridge;
    void unset();

    bool m_overWater = false;
    bool m_harpTendons = true;
    double m_skewAngle = 0;
    double m_chainageStart = 0;
    double m_chainageEnd = 0;
    double m_superimposedDeadload = 0;
    double m_deckThickness = 0;
    std::shared_ptr<Roadway> m_roadway;
    std::vector<std::shared_ptr<Span>> m_spans;
    std::vector<std::shared_ptr<Section>> m_sections;
    std::vector<std::shared_ptr<Girder>> m_girders;
    std::vector<std::shared_ptr<GirderGroup>> m_girderGroups;
    std::vector<std::shared_ptr<Material>> m_materials;
    GirderContinuityType m_girderContinuity = GirderContinuityType::CONTINUOUS_SLAB;
};

} // namespace kvon::BridgeAnalysis::Input
