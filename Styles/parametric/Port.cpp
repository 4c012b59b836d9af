#include "Port.h"

namespace kvon::ParametricContent {

namespace {

Dom portTextOrNull(const std::string& text)
{
    return text.empty() ? Dom() : Dom(text);
}

} // namespace

bool Port::fromDom(const Dom& value)
{
    if (value.isNull())
        return false;
    m_portNumber = value["PortNumber"].asInt(1);
    m_portType = value["PortType"].asString();
    m_portName = value["PortName"].asString();
    m_portPosition = value["PortPosition"].asString();
    m_portDirection = value["PortDirection"].asString();
    m_portId = value["PortId"].asString();
    m_basesize = value["Basesize"].asDouble(1.0);
    m_basesizeUnit = value["BasesizeUnit"].asString();
    return true;
}

void Port::toDom(Dom& value) const
{
    value["PortNumber"] = m_portNumber;
    value["PortType"] = m_portType;
    value["PortName"] = m_portName;
    value["PortPosition"] = portTextOrNull(m_portPosition);
    value["PortDirection"] = portTextOrNull(m_portDirection);
    value["PortId"] = m_portId;
    value["Basesize"] = m_basesize;
    value["BasesizeUnit"] = m_basesizeUnit;
}

void Port::exportAsTemplate(Dom& value) const
{
    value["PortNumber"] = m_portNumber;
    value["PortType"] = m_portType;
    value["PortName"] = m_portName;
    value["PortPosition"] = portTextOrNull(m_portPosition);
    value["PortDirection"] = portTextOrNull(m_portDirection);
    value["Basesize"] = m_basesize;
    value["BasesizeUnit"] = m_basesizeUnit;
}

} // namespace kvon::ParametricContent
