#pragma once

// The description of one geometry parameter: label, tooltip, flags, type,
// bounds and, for a choice, its labels and values.

#include <Styles/parametric/RecordFields.h>

#include <Oriv_Json/Dom.h>

#include <cstdint>
#include <limits>
#include <map>
#include <string>

namespace kvon::ParametricContent {

class GeometryParamDetail {
public:
    enum DataType : int32_t { Real = 0, Integer = 1, Boolean = 2, Enumeration = 3 };

    explicit GeometryParamDetail(const std::string& name = std::string()) : m_name(name), m_label(name) {}

    ORIV_RECORD_FIELD(std::string, name, setName)
    ORIV_RECORD_FIELD(std::string, label, setLabel)
    ORIV_RECORD_FIELD(std::string, tooltip, setTooltip)
    ORIV_RECORD_FIELD(bool, readOnly, setReadOnly)
    ORIV_RECORD_FIELD(bool, hidden, setHidden)
    ORIV_RECORD_FIELD(int64_t, priority, setPriority)
    ORIV_RECORD_FIELD(double, min, setMin)
    ORIV_RECORD_FIELD(double, max, setMax)
    DataType dataType() const { return m_dataType; }
    // Also drops what the new type does not use (bounds, enumeration).
    void setDataType(DataType type);

    const std::map<std::string, Dom>& enumerationValues() const { return m_enumerationValues; }
    const Dom& getEnumerationValue(const std::string& label) const;
    bool hasEnumerationValue(const std::string& label) const { return m_enumerationValues.count(label) != 0; }
    void setEnumerationValue(const std::string& label, const Dom& value) { m_enumerationValues[label] = value; }
    void clearEnumerationValues() { m_enumerationValues.clear(); }

    bool fromDom(const Dom& value);
    // Writes the member `name` into the enclosing details object.
    void toDom(Dom& details) const;

private:
    std::string m_name;
    std::string m_label;
    std::string m_tooltip;
    bool m_readOnly = false;
    bool m_hidden = false;
    int64_t m_priority = -1;
    DataType m_dataType = Real;
    double m_min = std::numeric_limits<double>::quiet_NaN();
    double m_max = std::numeric_limits<double>::quiet_NaN();
    std::map<std::string, Dom> m_enumerationValues;
};

} // namespace kvon::ParametricContent
