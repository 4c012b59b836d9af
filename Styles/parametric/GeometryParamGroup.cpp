/*
 * Stores one display group as a two-element "Details" array of label and priority, with its
 * parameter names in an optional "ParamNameSet" array.
 */
#include "GeometryParamGroup.h"

namespace kvon::ParametricContent {

bool GeometryParamGroup::fromDom(const Dom& value)
{
    const Dom& details = value["Details"];
    if (!value.isObject() || !details.isArray() || details.size() != 2)
        return false;
    m_label = details[0].asString();
    m_priority = details[1].asInt(-1);
    const Dom& names = value["ParamNameSet"];
    if (names.isArray())
        for (const Dom& name : names.array())
            m_paramNameSet.insert(name.asString());
    return true;
}

void GeometryParamGroup::toDom(Dom& groups) const
{
    Dom& group = groups[m_name];
    Dom& details = group["Details"].toArray();
    details.append(Dom(m_label));
    details.append(Dom(m_priority));
    // An empty set writes no list, which fromDom accepts; the names come out sorted, since they
    // live in a std::set.
    if (!m_paramNameSet.empty()) {
        Dom& names = group["ParamNameSet"].toArray();
        for (const std::string& name : m_paramNameSet)
            names.append(Dom(name));
    }
}

} // namespace kvon::ParametricContent
