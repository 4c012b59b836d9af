/*
 * Converts one parameter description to and from JSON and keeps its type, bounds and choices
 * consistent. The parameter's name is the member key, so reading leaves it to the caller while
 * writing uses it to place the entry. A Real type and absent bounds are left out on writing and
 * restored on reading.
 */
#include "GeometryParamDetail.h"

#include "PraxItem.h"

#include <cmath>

namespace kvon::ParametricContent {

// Choices survive a change to none of the four types, so set them after the type. Bounds survive
// for Real and Integer: a parameter limited to 1..10 that becomes Boolean and then Integer again
// has no limits.
void GeometryParamDetail::setDataType(DataType type)
{
    m_dataType = type;
    if (type == Real || type == Integer) {
        m_enumerationValues.clear();
    } else if (type == Boolean || type == Enumeration) {
        m_enumerationValues.clear();
        m_min = m_max = std::numeric_limits<double>::quiet_NaN();
    }
}

const Dom& GeometryParamDetail::getEnumerationValue(const std::string& label) const
{
    const auto it = m_enumerationValues.find(label);
    return it == m_enumerationValues.end() ? PraxItem::EmptyDom : it->second;
}

bool GeometryParamDetail::fromDom(const Dom& value)
{
    const Dom& details = value["Details"];
    if (!value.isObject() || !details.isArray() || details.size() != 5)
        return false;
    m_label = details[0].asString();
    m_tooltip = details[1].asString();
    m_readOnly = details[2].asBool(false);
    m_hidden = details[3].asBool(false);
    m_priority = details[4].asInt(-1);
    m_dataType = Real;
    if (value.has("DataType") && !value["DataType"].isNull())
        m_dataType = DataType(int32_t(value["DataType"].asInt(0)));
    m_min = m_max = std::numeric_limits<double>::quiet_NaN();
    // The unsigned comparison takes in just Real (0) and Integer (1); a negative type number turns
    // into a large one and fails it.
    if (uint32_t(m_dataType) <= 1u) {
        if (value.has("Min") && !value["Min"].isNull())
            m_min = value["Min"].asDouble(0.0);
        if (value.has("Max") && !value["Max"].isNull())
            m_max = value["Max"].asDouble(0.0);
    }
    m_enumerationValues.clear();
    const Dom& enumeration = value["Enumeration"];
    if (m_dataType == Enumeration && enumeration.isObject()) {
        const Dom& labels = enumeration["Labels"];
        const Dom& keys = enumeration["Keys"];
        // Labels and keys pair up by index, so lists of unequal length yield no choices at all; a
        // repeated label keeps its last key.
        if (labels.isArray() && keys.isArray() && labels.size() == keys.size())
            for (size_t i = 0; i < labels.size(); ++i)
                m_enumerationValues[labels[i].asString()] = keys[i];
    }
    return true;
}

void GeometryParamDetail::toDom(Dom& details) const
{
    Dom& detail = details[m_name];
    Dom& d = detail["Details"].toArray();
    d.append(Dom(m_label));
    d.append(Dom(m_tooltip));
    d.append(Dom(m_readOnly));
    d.append(Dom(m_hidden));
    d.append(Dom(m_priority));
    if (m_dataType != Real)
        detail["DataType"] = int(m_dataType);
    if (m_dataType == Real || m_dataType == Integer) {
        // NaN stands for no bound, so such a member is not written.
        if (!std::isnan(m_min))
            detail["Min"] = m_min;
        if (!std::isnan(m_max))
            detail["Max"] = m_max;
    }
    if (m_dataType == Enumeration && !m_enumerationValues.empty()) {
        Dom& enumeration = detail["Enumeration"];
        Dom& labels = enumeration["Labels"].toArray();
        Dom& keys = enumeration["Keys"].toArray();
        for (const auto& entry : m_enumerationValues) {
            labels.append(Dom(entry.first));
            keys.append(entry.second);
        }
    }
}

} // namespace kvon::ParametricContent
