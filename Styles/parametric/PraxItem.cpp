#include "PraxItem.h"

#include <Oriv_Platform/Files/StringUtils.h>

#include <set>

namespace kvon::ParametricContent {

const Dom PraxItem::EmptyDom;

namespace {

Dom praxItemTextOrNull(const std::string& text)
{
    return text.empty() ? Dom() : Dom(text);
}

Dom praxItemTexts(const std::vector<std::string>& texts)
{
    Dom array = Dom::Array();
    for (const std::string& text : texts)
        array.append(Dom(text));
    return array;
}

// A template as the import reads it.
struct PraxItemTemplate {
    std::string globalName;
    std::string lengthUnit;
    std::string partFamilyClassName;
    EmbeddedData::Groups groups;
    EmbeddedData::Details details;
    EmbeddedData::Records records;

    bool read(const Dom& t)
    {
        if (t.isNull())
            return false;
        globalName = t["GlobalName"].asString();
        partFamilyClassName = t["PartFamilyClassName"].asString();
        lengthUnit = t["LengthUnit"].asString();
        for (const auto& member : t["GeometryParamGroups"].objects()) {
            auto group = std::make_shared<GeometryParamGroup>(member.first);
            if (!group->fromDom(member.second))
                return false;
            groups[member.first] = group;
        }
        for (const auto& member : t["GeometryParamDetails"].objects()) {
            auto detail = std::make_shared<GeometryParamDetail>(member.first);
            if (!detail->fromDom(member.second))
                return false;
            details[member.first] = detail;
        }
        for (const Dom& element : t["PartRecords"].array()) {
            auto record = std::make_shared<PartRecord>();
            if (!record->fromDom(element))
                return false;
            // Each read makes ids of its own.
            const std::string id = ToUtf8(StringUtils::CreateGuid());
            record->setPartSizeId(id);
            for (auto& port : record->ports())
                port->setPortId(id);
            records[id] = record;
        }
        return true;
    }
};

} // namespace

PraxItem::PraxItem() : m_embeddedData(std::make_shared<EmbeddedData>()) {}
PraxItem::~PraxItem() = default;

bool PraxItem::fromDom(const Dom& value)
{
    if (value.isNull())
        return false;
    m_globalName = value["GlobalName"].asString();
    m_localName = value["LocalName"].asString();
    m_localDescription = value["LocalDescription"].asString();
    m_uri = value["Uri"].asString();
    m_galleryImage = value["GalleryImage"].asString();
    m_contentDomain = value["ContentDomain"].asString();
    m_contentType = value["ContentType"].asString();
    m_compatibleStandards.clear();
    for (const Dom& element : value["CompatibleStandards"].array())
        m_compatibleStandards.push_back(element.asString());
    m_praxiSchemaVersion = value["PraxiSchemaVersion"].asString();
    m_references.clear();
    for (const Dom& element : value["References"].array()) {
        const std::string uri = element["Uri"].asString();
        if (!uri.empty())
            m_references.push_back(uri);
    }
    // "Keywords" is not taken from the file: the list keeps what it held.
    return m_embeddedData->fromDom(value["EmbeddedData"]);
}

void PraxItem::toDom(Dom& value) const
{
    value["GlobalName"] = m_globalName;
    value["LocalName"] = m_localName;
    value["LocalDescription"] = praxItemTextOrNull(m_localDescription);
    value["Uri"] = m_uri;
    value["GalleryImage"] = praxItemTextOrNull(m_galleryImage);
    value["ContentDomain"] = m_contentDomain;
    value["ContentType"] = m_contentType;
    value["CompatibleStandards"] = praxItemTexts(m_compatibleStandards);
    value["Keywords"] = praxItemTexts(m_keywords);
    value["PraxiSchemaVersion"] = m_praxiSchemaVersion;
    Dom& references = value["References"].toArray();
    for (const std::string& uri : m_references)
        references.append()["Uri"] = uri;
    m_embeddedData->toDom(value["EmbeddedData"].toObject());
}

void PraxItem::exportAsTemplate(Dom& value) const
{
    value["GlobalName"] = "TEMPLATE";
    value["ContentType"] = m_contentType;
    value["PartCategory"] = m_embeddedData->partCategory();
    value["ContentDomain"] = m_contentDomain;
    value["PartFamilyClassName"] = m_embeddedData->partFamilyClassName();
    value["LengthUnit"] = m_embeddedData->lengthUnit();
    m_embeddedData->exportAsTemplate(value);
}

bool PraxItem::importFromTemplate(const Dom& templ, bool descriptions,
                                  const std::map<std::string, std::pair<Dom, bool>>& parameters)
{
    PraxItemTemplate t;
    if (!t.read(templ) || t.globalName != "TEMPLATE")
        return false;
    EmbeddedData& data = *m_embeddedData;
    if (t.partFamilyClassName != data.partFamilyClassName())
        return false;
    std::set<std::string> common;
    for (const auto& entry : data.geometryParamDetails())
        if (t.details.count(entry.first))
            common.insert(entry.first);
    if (common.empty())
        return false;

    if (descriptions) {
        for (const std::string& name : common) {
            // Filed under the common name whatever the detail calls itself.
            auto detail = t.details[name];
            detail->setName(name);
            data.setGeometryParamDetail(detail);
        }
        for (const auto& entry : data.geometryParamGroups())
            for (const std::string& name : common)
                entry.second->paramNameSet().erase(name);
        for (const auto& entry : t.groups) {
            auto group = data.getGeometryParamGroup(entry.first);
            if (!group)
                group = std::make_shared<GeometryParamGroup>(entry.first);
            data.setGeometryParamGroup(group);
            group->setLabel(entry.second->label());
            group->setPriority(entry.second->priority());
            for (const std::string& name : entry.second->paramNameSet())
                if (common.count(name))
                    group->paramNameSet().insert(name);
        }
        data.clearEmptyGeometryParamGroups();
        return true;
    }

    if (t.records.empty())
        return false;
    const bool sameUnit = data.lengthUnit() == t.lengthUnit;
    const double factor = sameUnit ? 1.0 : convToMetresFactor(t.lengthUnit) / convToMetresFactor(data.lengthUnit());
    data.clearPartRecords();
    for (const auto& entry : t.records) {
        const auto& record = entry.second;
        data.setPartRecord(record);
        std::vector<std::string> removed;
        std::map<std::string, Dom> converted;
        for (const auto& value : record->geometryParamValues()) {
            if (!common.count(value.first)) {
                removed.push_back(value.first);
                continue;
            }
            const auto parameter = parameters.find(value.first);
            if (!sameUnit && value.second.isNumber() && parameter != parameters.end() && parameter->second.second)
                converted[value.first] = Dom(value.second.asDouble(0.0) * factor);
        }
        for (const auto& value : converted)
            record->setGeometryParamValue(value.first, value.second);
        for (const std::string& name : removed)
            record->eraseGeometryParamValue(name);
        for (const auto& parameter : parameters)
            if (!common.count(parameter.first))
                record->setGeometryParamValue(parameter.first, parameter.second.first);
    }
    return true;
}

double PraxItem::convToMetresFactor(const std::string& unit)
{
    if (unit == "mm")
        return 0.001;
    if (unit == "cm")
        return 0.01;
    if (unit == "km")
        return 1000.0;
    if (unit == "in")
        return 0.0254;
    if (unit == "ft")
        return 0.3048;
    return 1.0;
}

} // namespace kvon::ParametricContent
