/*
 * Writes a land-use class with its sub-classes to JSON and reads it back, both by recursion,
 * filling on the way the code map that LandUseModel looks classes up in.
 */
#include "LandUseClassification.h"

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/StringUtils.h>

#include <cstdint>

namespace kvon {

bool LandUseClassification::toDom(Dom& dom) const
{
    dom["Name"] = ToUtf8(m_name);
    dom["Description"] = ToUtf8(m_description);
    dom["Code"] = m_code;
    dom["Color"] = ToUtf8(m_color);
    dom["Transparency"] = m_transparency;
    Dom& subClasses = dom["SubClasses"].toArray();
    bool ok = true;
    // The child's call stands before ok, so the remaining children are still written after one has
    // failed; a null child counts as a failure.
    for (const auto& child : m_children)
        ok = (child && child->toDom(subClasses.append())) && ok;
    return ok;
}

bool LandUseClassification::fromDom(const Dom& dom, CodeMap* codes)
{
    m_name = Utf8ToW(dom["Name"].asString());
    m_description = Utf8ToW(dom["Description"].asString());
    // The cast through uint32_t keeps the low 32 bits: 4294967295 becomes -1.
    m_code = static_cast<int32_t>(static_cast<uint32_t>(dom["Code"].asInt(0)));
    m_color = Utf8ToW(dom["Color"].asString());
    m_transparency = dom["Transparency"].asDouble(0.0);
    m_children.clear();
    if (!dom.isObject() || !dom.has("SubClasses"))
        return true;
    const Dom& subClasses = dom["SubClasses"];
    if (!subClasses.isArray())
        return false;
    m_children.resize(subClasses.array().size());
    size_t index = 0;
    for (const Dom& element : subClasses.array()) {
        auto child = std::make_shared<LandUseClassification>();
        if (!child->fromDom(element, codes))
            return false;
        m_children[index++] = child;
        // A code that occurs twice ends up with the class read last.
        if (codes)
            (*codes)[child->code()] = child;
    }
    return true;
}

} // namespace kvon
