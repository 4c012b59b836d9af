#include "PartRecord.h"

#include "PraxItem.h"

namespace kvon::ParametricContent {

namespace {

// The keys that fromDom keeps out of the additional properties. "AssemblyConnectors" is listed
// although its value is not stored, as exportAsTemplate writes that key itself.
bool partRecordIsOwnKey(const std::string& key)
{
    return key == "PartSizeId" || key == "Size" || key == "PartSizeLocalName" || key == "GeometryParamValues"
        || key == "Ports" || key == "AssemblyConnectors";
}

} // namespace

// The reference points into the map or at a shared empty value, so it must not be kept across a
// change that removes the entry.
const Dom& PartRecord::getAdditionalProperty(const std::string& name) const
{
    const auto it = m_additionalProperties.find(name);
    return it == m_additionalProperties.end() ? PraxItem::EmptyDom : it->second;
}

const Dom& PartRecord::getGeometryParamValue(const std::string& name) const
{
    const auto it = m_geometryParamValues.find(name);
    return it == m_geometryParamValues.end() ? PraxItem::EmptyDom : it->second;
}

void PartRecord::enforceAdditionalProperties(const std::map<std::string, Dom>& defaults)
{
    // With defaults A=1, B=2 and present values B=5, C=7 the result is A=1, B=5.
    std::map<std::string, Dom> kept;
    for (const auto& entry : defaults) {
        const auto it = m_additionalProperties.find(entry.first);
        kept[entry.first] = it != m_additionalProperties.end() ? it->second : entry.second;
    }
    m_additionalProperties = std::move(kept);
}

bool PartRecord::fromDom(const Dom& value)
{
    // A null value leaves the record untouched.
    if (value.isNull())
        return false;
    m_partSizeId = value["PartSizeId"].asString();
    m_size = value["Size"].asString();
    m_partSizeLocalName = value["PartSizeLocalName"].asString();
    for (const auto& member : value.objects())
        if (!partRecordIsOwnKey(member.first))
            m_additionalProperties[member.first] = member.second;
    m_geometryParamValues.clear();
    for (const auto& member : value["GeometryParamValues"].objects())
        m_geometryParamValues[member.first] = member.second;
    m_ports.clear();
    const Dom& ports = value["Ports"];
    if (!ports.isArray())
        return true;
    for (const Dom& element : ports.array()) {
        auto port = std::make_shared<Port>();
        // Stops at the first bad port: if the third of four fails, the record keeps its new fields
        // and two ports.
        if (!port->fromDom(element))
            return false;
        m_ports.push_back(std::move(port));
    }
    return true;
}

void PartRecord::toDom(Dom& value) const
{
    value["PartSizeId"] = m_partSizeId;
    exportAsTemplate(value);
    // The ports again, with their ids.
    Dom& ports = value["Ports"];
    // Drops the template ports written just before; appending to them would list two ports as
    // four.
    ports = Dom::Array();
    for (const auto& port : m_ports)
        port->toDom(ports.append());
}

void PartRecord::exportAsTemplate(Dom& value) const
{
    value["Size"] = m_size;
    value["PartSizeLocalName"] = m_partSizeLocalName;
    for (const auto& entry : m_additionalProperties)
        value[entry.first] = entry.second;
    Dom& values = value["GeometryParamValues"].toObject();
    for (const auto& entry : m_geometryParamValues)
        values[entry.first] = entry.second;
    Dom& ports = value["Ports"].toArray();
    for (const auto& port : m_ports)
        port->exportAsTemplate(ports.append());
    value["AssemblyConnectors"] = Dom();
}

} // namespace kvon::ParametricContent
