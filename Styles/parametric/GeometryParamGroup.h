#pragma once

// A display group of geometry parameters.

#include <Styles/parametric/RecordFields.h>

#include <Oriv_Json/Dom.h>

#include <cstdint>
#include <set>
#include <string>

namespace kvon::ParametricContent {

class GeometryParamGroup {
public:
    explicit GeometryParamGroup(const std::string& name = std::string()) : m_name(name) {}

    ORIV_RECORD_FIELD(std::string, name, setName)
    ORIV_RECORD_FIELD(std::string, label, setLabel)
    ORIV_RECORD_FIELD(int64_t, priority, setPriority)
    std::set<std::string>& paramNameSet() { return m_paramNameSet; }
    const std::set<std::string>& paramNameSet() const { return m_paramNameSet; }

    // Reads the value of the group's member (the name is the member key).
    bool fromDom(const Dom& value);
    // Writes the member `name` into the enclosing groups object.
    void toDom(Dom& groups) const;

private:
    std::string m_name;
    std::string m_label;
    int64_t m_priority = -1;
    std::set<std::string> m_paramNameSet;
};

} // namespace kvon::ParametricContent
