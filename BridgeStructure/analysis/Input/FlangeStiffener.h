#pragma once

// A flange stiffener of a steel girder: its kind, shape, dimensions and
// catalogue section.

#include <BridgeStructure/analysis/BridgeAnalysisTypes.h>

#include <Oriv_Json/Dom.h>

#include <string>
#include <vector>

namespace kvon::BridgeAnalysis::Input {

class FlangeStiffener {
public:
    FlangeStiffenerType type() const { return m_type; }
    void setType(FlangeStiffenerType type) { m_type = type; }
    ParametricShapeType shape() const { return m_shape; }
    void setShape(ParametricShapeType shape) { m_shape = shape; }
    std::vector<double>& dims() { return m_dims; }
    const std::vector<double>& getDims() const { return m_dims; }
    const std::wstring& sectionID() const { return m_sectionID; }
    void setSectionID(const std::wstring& id) { m_sectionID = id; }
    double inertiaMoment() const { return m_inertiaMoment; }
    void setInertiaMoment(double value) { m_inertiaMoment = value; }

    bool fromDom(const Dom& value);
    Dom& toDom(Dom& value) const;

    bool operator==(const FlangeStiffener& other) const;
    bool operator!=(const FlangeStiffener& other) const { return !(*this == other); }

private:
    FlangeStiffenerType m_type = FlangeStiffenerType::NotSet;
    ParametricShapeType m_shape = ParametricShapeType::NotSet;
    std::vector<double> m_dims;
    std::wstring m_sectionID;
    double m_inertiaMoment = 0;
};

} // namespace kvon::BridgeAnalysis::Input
