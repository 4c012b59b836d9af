#pragma once

// A run of equal flange stiffeners along part of a girder (proportions of
// its length).

#include <BridgeStructure/analysis/Input/FlangeStiffener.h>

#include <Oriv_Json/Dom.h>

#include <cstdint>

namespace kvon::BridgeAnalysis::Input {

class FlangeStiffenerGroup {
public:
    double startProportion() const { return m_startProportion; }
    void setStartProportion(double value) { m_startProportion = value; }
    double endProportion() const { return m_endProportion; }
    void setEndProportion(double value) { m_endProportion = value; }
    const FlangeStiffener& flangeStiffener() const { return m_flangeStiffener; }
    void setFlangeStiffener(const FlangeStiffener& stiffener) { m_flangeStiffener = stiffener; }
    double width() const { return m_width; }
    void setWidth(double value) { m_width = value; }
    uint32_t groupNum() const { return m_groupNum; }
    void setGroupNum(uint32_t value) { m_groupNum = value; }

    bool fromDom(const Dom& value);
    Dom& toDom(Dom& value) const;

    bool operator==(const FlangeStiffenerGroup& other) const;
    bool operator!=(const FlangeStiffenerGroup& other) const { return !(*this == other); }

private:
    double m_startProportion = 0;
    double m_endProportion = 0;
    FlangeStiffener m_flangeStiffener;
    double m_width = 0;
    uint32_t m_groupNum = 0;
};

} // namespace kvon::BridgeAnalysis::Input
