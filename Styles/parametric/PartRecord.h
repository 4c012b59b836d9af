#pragma once

// One part size of a parametric family: its ids, parameter values, ports
// and the further properties that its JSON object carries.

#include <Styles/parametric/Port.h>
#include <Styles/parametric/RecordFields.h>

#include <Oriv_Json/Dom.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kvon::ParametricContent {

class PartRecord {
public:
    ORIV_RECORD_FIELD(std::string, partSizeId, setPartSizeId)
    ORIV_RECORD_FIELD(std::string, size, setSize)
    ORIV_RECORD_FIELD(std::string, partSizeLocalName, setPartSizeLocalName)

    const std::map<std::string, Dom>& additionalProperties() const { return m_additionalProperties; }
    const Dom& getAdditionalProperty(const std::string& name) const;
    bool hasAdditionalProperty(const std::string& name) const { return m_additionalProperties.count(name) != 0; }
    // The name must not be one of the record's own keys: these entries are written after "Size",
    // so one called "Size" would replace it in the output.
    void setAdditionalProperty(const std::string& name, const Dom& value) { m_additionalProperties[name] = value; }
    void clearAdditionalProperties() { m_additionalProperties.clear(); }
    // Keeps exactly the names of `defaults`: present values stay, missing
    // ones take the default.
    void enforceAdditionalProperties(const std::map<std::string, Dom>& defaults);

    const std::map<std::string, Dom>& geometryParamValues() const { return m_geometryParamValues; }
    const Dom& getGeometryParamValue(const std::string& name) const;
    bool hasGeometryParamValue(const std::string& name) const { return m_geometryParamValues.count(name) != 0; }
    void setGeometryParamValue(const std::string& name, const Dom& value) { m_geometryParamValues[name] = value; }
    void eraseGeometryParamValue(const std::string& name) { m_geometryParamValues.erase(name); }

    // Callers may edit the list in place, but no pointer in it may be null, since both writers
    // dereference each one.
    std::vector<std::shared_ptr<Port>>& ports() { return m_ports; }
    const std::vector<std::shared_ptr<Port>>& ports() const { return m_ports; }

    bool fromDom(const Dom& value);
    void toDom(Dom& value) const;
    void exportAsTemplate(Dom& value) const;

private:
    std::string m_partSizeId;
    std::string m_size;
    std::string m_partSizeLocalName;
    std::map<std::string, Dom> m_additionalProperties;
    std::map<std::string, Dom> m_geometryParamValues;
    // Copying a record copies the pointers, so both records then share the same Port objects.
    std::vector<std::shared_ptr<Port>> m_ports;
};

} // namespace kvon::ParametricContent
