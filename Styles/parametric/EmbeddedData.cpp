#include "EmbeddedData.h"

namespace kvon::ParametricContent {

namespace {

Vec<3, double> embeddedDataThree(const Dom& value)
{
    // Anything but an array of exactly three elements gives a default Vec, so a shorter or longer
    // array is dropped as a whole.
    if (!value.isArray() || value.size() != 3)
        return Vec<3, double>();
    return Vec<3, double>(value[0].asDouble(0.0), value[1].asDouble(0.0), value[2].asDouble(0.0));
}

// An empty text becomes a default Dom instead of an empty string.
Dom embeddedDataTextOrNull(const std::string& text)
{
    return text.empty() ? Dom() : Dom(text);
}

double embeddedDataSquared(const Vec<3, double>& v)
{
    return v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
}

Dom embeddedDataArray(const Vec<3, double>& v)
{
    Dom a = Dom::Array();
    for (int i = 0; i < 3; ++i)
        a.append(Dom(v[i]));
    return a;
}

} // namespace

std::shared_ptr<GeometryParamGroup> EmbeddedData::getGeometryParamGroup(const std::string& name) const
{
    const auto it = m_geometryParamGroups.find(name);
    // Null for an unknown name; the getters for details and records do the same.
    return it == m_geometryParamGroups.end() ? nullptr : it->second;
}

void EmbeddedData::setGeometryParamGroup(const std::shared_ptr<GeometryParamGroup>& group)
{
    // A null group is ignored, so the map holds no null pointers and the loops below can
    // dereference entries unchecked.
    if (group)
        m_geometryParamGroups[group->name()] = group;
}

void EmbeddedData::clearEmptyGeometryParamGroups()
{
    // Erasing invalidates the iterator, so the loop continues from the one erase returns.
    for (auto it = m_geometryParamGroups.begin(); it != m_geometryParamGroups.end();)
        it = it->second->paramNameSet().empty() ? m_geometryParamGroups.erase(it) : std::next(it);
}

std::shared_ptr<GeometryParamDetail> EmbeddedData::getGeometryParamDetail(const std::string& name) const
{
    const auto it = m_geometryParamDetails.find(name);
    return it == m_geometryParamDetails.end() ? nullptr : it->second;
}

void EmbeddedData::setGeometryParamDetail(const std::shared_ptr<GeometryParamDetail>& detail)
{
    if (detail)
        m_geometryParamDetails[detail->name()] = detail;
}

std::shared_ptr<PartRecord> EmbeddedData::getPartRecord(const std::string& partSizeId) const
{
    const auto it = m_partRecords.find(partSizeId);
    return it == m_partRecords.end() ? nullptr : it->second;
}

void EmbeddedData::setPartRecord(const std::shared_ptr<PartRecord>& record)
{
    // The key is read here once; a record whose id changes later stays under the old one.
    if (record)
        m_partRecords[record->partSizeId()] = record;
}

void EmbeddedData::enforceAdditionalProperties(const std::map<std::string, Dom>& defaults)
{
    // Reaches the records held now; records set or read afterwards need another call.
    for (auto& entry : m_partRecords)
        entry.second->enforceAdditionalProperties(defaults);
}

bool EmbeddedData::fromDom(const Dom& value)
{
    // A null value is refused before anything has changed. Later failures are not rolled back: the
    // plain fields are already overwritten and the maps partly filled.
    if (value.isNull())
        return false;
    m_partContentDomain = value["PartContentDomain"].asString();
    m_partFamilyClassName = value["PartFamilyClassName"].asString();
    m_partCategory = value["PartCategory"].asString();
    m_partFamilyGlobalName = value["PartFamilyGlobalName"].asString();
    m_partFamilyId = value["PartFamilyId"].asString();
    m_partFamilyLocalName = value["PartFamilyLocalName"].asString();
    m_shortDescription = value["ShortDescription"].asString();
    m_lengthUnit = value["LengthUnit"].asString();
    m_partFamilyBaseId = value["PartFamilyBaseId"].asString();
    m_version = value["Version"].asString();
    // The fallback is one port, not zero.
    m_portCount = value["PortCount"].asInt(1);
    m_compatibleStandard = value["CompatibleStandard"].asString();
    m_compatibleStandardDesignCode = value["CompatibleStandardDesignCode"].asString();
    m_manufacturer = value["Manufacturer"].asString();
    m_material = value["Material"].asString();
    m_materialCode = value["MaterialCode"].asString();
    m_invertUp = value["InvertUp"].asBool(false);
    m_flipYZ = value["FlipYZ"].asBool(false);
    m_subfamilyType = value["SubfamilyType"].asString();
    const Dom& transform = value["Transform"];
    // Without a Transform object, translation and rotation keep their present values.
    if (transform.isObject()) {
        m_translation = embeddedDataThree(transform["Translation"]);
        m_rotation = embeddedDataThree(transform["Rotation"]);
    }
    m_geometryParamEngine = value["GeometryParamEngine"].asString();
    m_geometryParamTemplate = value["GeometryParamTemplate"].asString();
    m_geometryParamNameSet = value["GeometryParamNameSet"].asString();

    // Emptied first, so reading into an object already in use does not mix old groups with new
    // ones.
    m_geometryParamGroups.clear();
    for (const auto& member : value["GeometryParamGroups"].objects()) {
        auto group = std::make_shared<GeometryParamGroup>(member.first);
        if (!group->fromDom(member.second))
            return false;
        m_geometryParamGroups[member.first] = group;
    }
    m_geometryParamDetails.clear();
    for (const auto& member : value["GeometryParamDetails"].objects()) {
        auto detail = std::make_shared<GeometryParamDetail>(member.first);
        if (!detail->fromDom(member.second))
            return false;
        m_geometryParamDetails[member.first] = detail;
    }
    m_partRecords.clear();
    for (const Dom& element : value["PartRecords"].array()) {
        auto record = std::make_shared<PartRecord>();
        if (!record->fromDom(element))
            return false;
        // The key comes from the record itself, so it must be read first. If two elements carry
        // one id, the later one stays.
        m_partRecords[record->partSizeId()] = record;
    }
    return true;
}

void EmbeddedData::toDom(Dom& value) const
{
    value["PartContentDomain"] = m_partContentDomain;
    value["PartFamilyClassName"] = m_partFamilyClassName;
    value["PartCategory"] = m_partCategory;
    value["PartFamilyGlobalName"] = m_partFamilyGlobalName;
    value["PartFamilyId"] = m_partFamilyId;
    value["PartFamilyLocalName"] = m_partFamilyLocalName;
    value["ShortDescription"] = embeddedDataTextOrNull(m_shortDescription);
    value["LengthUnit"] = m_lengthUnit;
    value["PartFamilyBaseId"] = embeddedDataTextOrNull(m_partFamilyBaseId);
    value["Version"] = embeddedDataTextOrNull(m_version);
    value["PortCount"] = m_portCount;
    // Written without a count; fromDom does not read this key.
    value["AssemblyConnectorCount"] = Dom();
    value["CompatibleStandard"] = embeddedDataTextOrNull(m_compatibleStandard);
    value["CompatibleStandardDesignCode"] = embeddedDataTextOrNull(m_compatibleStandardDesignCode);
    value["Manufacturer"] = embeddedDataTextOrNull(m_manufacturer);
    value["Material"] = embeddedDataTextOrNull(m_material);
    value["MaterialCode"] = embeddedDataTextOrNull(m_materialCode);
    value["GeometryParamEngine"] = m_geometryParamEngine;
    value["GeometryParamTemplate"] = m_geometryParamTemplate;
    value["GeometryParamNameSet"] = m_geometryParamNameSet;
    if (!m_subfamilyType.empty())
        value["SubfamilyType"] = m_subfamilyType;
    // Written only when true, since fromDom falls back to false for both flags.
    if (m_invertUp)
        value["InvertUp"] = true;
    if (m_flipYZ)
        value["FlipYZ"] = true;
    // Compares squared lengths, so the limit 1e-6 means a length of 0.001: a translation of
    // (0.0005, 0, 0) gives 2.5e-7 and counts as none, while (0.002, 0, 0) gives 4e-6 and is
    // written. If either vector counts, both are written.
    if (embeddedDataSquared(m_translation) > 1e-6 || embeddedDataSquared(m_rotation) > 1e-6) {
        Dom& transform = value["Transform"];
        transform["Translation"] = embeddedDataArray(m_translation);
        transform["Rotation"] = embeddedDataArray(m_rotation);
    }
    exportAsTemplate(value);
    // The part sizes again, with their ids.
    Dom& records = value["PartRecords"];
    // Drops the records that exportAsTemplate has just appended; without this, three records would
    // give six entries.
    records = Dom::Array();
    for (const auto& entry : m_partRecords)
        entry.second->toDom(records.append());
}

void EmbeddedData::exportAsTemplate(Dom& value) const
{
    // Groups and details get the whole object to write into, as fromDom reads them back as named
    // members, whereas each record gets an array element of its own.
    Dom& groups = value["GeometryParamGroups"];
    for (const auto& entry : m_geometryParamGroups)
        entry.second->toDom(groups);
    Dom& details = value["GeometryParamDetails"];
    for (const auto& entry : m_geometryParamDetails)
        entry.second->toDom(details);
    Dom& records = value["PartRecords"].toArray();
    // The map yields the records in order of part size id, so the output does not depend on the
    // order in which they were set.
    for (const auto& entry : m_partRecords)
        entry.second->exportAsTemplate(records.append());
}

} // namespace kvon::ParametricContent
