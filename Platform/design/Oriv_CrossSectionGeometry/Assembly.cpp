#include "Assembly.h"

#include "CrossSectionText.h"

#include <algorithm>

namespace vrex::api::ComponentModel {

namespace {

std::vector<Reference> assemblyReferences(const kvon::Dom& list, const char* secondKey)
{
    std::vector<Reference> references;
    for (const kvon::Dom& element : list.array()) {
        Reference reference;
        reference.definitionId = kvon::ComponentModel::CrossSectionText::Wide(element["definition"].asString());
        reference.secondId = kvon::ComponentModel::CrossSectionText::Wide(element[secondKey].asString());
        // An element without an id gets 0.
        reference.id = element["id"].asInt(0);
        reference.left = element["side"].asString() == "left";
        // The flag tells an explicit offset of 0 from an absent one, which also reads as 0.0;
        // elevation works the same way.
        reference.hasOffset = element["offset"].isNumber();
        reference.offset = element["offset"].asDouble(0.0);
        reference.hasElevation = element["elevation"].isNumber();
        reference.elevation = element["elevation"].asDouble(0.0);
        if (element["width"].isNumber())
            reference.attributes["width"] = element["width"].asDouble();
        // Read after the direct width member, so a numeric "width" in here replaces it. Entries
        // that are not numbers are skipped.
        if (element["attributes"].isObject())
            for (const kvon::Dom::Member& attribute : element["attributes"].objects())
                if (attribute.second.isNumber())
                    reference.attributes[attribute.first] = attribute.second.asDouble();
        reference.name = element["name"].asString();
        // A factor of 1.4 becomes 1.0 and -0.2 becomes 0.0; without a number the default of
        // Reference stays.
        if (element["widthFactor"].isNumber())
            reference.widthFactor = std::clamp(element["widthFactor"].asDouble(1.0), 0.0, 1.0);
        references.push_back(reference);
    }
    return references;
}

} // namespace

const char* const Assembly::REFERENCES_TAG = "references";

bool Assembly::fromDom(const kvon::Dom& body)
{
    // Checked before m_body is replaced, so a refused body leaves the previous one in place.
    if (!body.isObject() || (body.has(REFERENCES_TAG) && !body[REFERENCES_TAG].isArray()))
        return false;
    m_body = kvon::Dom::Object();
    for (const kvon::Dom::Member& member : body.objects())
        if (member.first != "styleType")
            m_body[member.first] = member.second;
    return true;
}

// Members of body that m_body lacks are kept, among them styleType, which fromDom leaves out.
void Assembly::toDom(kvon::Dom& body) const
{
    for (const kvon::Dom::Member& member : m_body.objects())
        body[member.first] = member.second;
}

std::vector<Reference> Assembly::references() const
{
    return assemblyReferences(m_body[REFERENCES_TAG], "style");
}

bool Assembly::setReferenceIds(const std::vector<Reference>& references, const std::vector<Reference>& second)
{
    const kvon::Dom& body = m_body;
    // Ids are matched by position, so both vectors must keep the order of references() and
    // secondReferences(). Both sizes are checked before the first write, so a mismatch changes
    // nothing.
    if (body[REFERENCES_TAG].array().size() != references.size() || body["decorations"].array().size() != second.size())
        return false;
    // Touched only when there are references, so a body gains no empty list.
    for (size_t i = 0; i < references.size(); ++i)
        m_body[REFERENCES_TAG][i]["id"] = references[i].id;
    for (size_t i = 0; i < second.size(); ++i)
        m_body["decorations"][i]["id"] = second[i].id;
    return true;
}

std::vector<Reference> Assembly::secondReferences() const
{
    return assemblyReferences(m_body["decorations"], "style");
}

} // namespace vrex::api::ComponentModel
