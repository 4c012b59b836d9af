#pragma once

// One connection point of a part size.

#include <Styles/parametric/RecordFields.h>

#include <Oriv_Json/Dom.h>

#include <cstdint>
#include <string>

namespace kvon::ParametricContent {

class Port {
public:
    ORIV_RECORD_FIELD(int64_t, portNumber, setPortNumber)
    ORIV_RECORD_FIELD(std::string, portType, setPortType)
    ORIV_RECORD_FIELD(std::string, portName, setPortName)
    ORIV_RECORD_FIELD(std::string, portPosition, setPortPosition)
    ORIV_RECORD_FIELD(std::string, portDirection, setPortDirection)
    ORIV_RECORD_FIELD(std::string, portId, setPortId)
    ORIV_RECORD_FIELD(double, basesize, setBasesize)
    ORIV_RECORD_FIELD(std::string, basesizeUnit, setBasesizeUnit)

    bool fromDom(const Dom& value);
    void toDom(Dom& value) const;
    // The port as a template holds it: without "PortId".
    void exportAsTemplate(Dom& value) const;

private:
    int64_t m_portNumber = 1;
    std::string m_portType;
    std::string m_portName;
    std::string m_portPosition;
    std::string m_portDirection;
    std::string m_portId;
    double m_basesize = 1.0;
    std::string m_basesizeUnit;
};

} // namespace kvon::ParametricContent
