#include "PraxCatalog.h"

#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/StringUtils.h>

namespace kvon::ParametricContent {

std::string PraxCatalog::ItemId(const std::string& uri)
{
    return ToUtf8(File::BaseName(Utf8ToW(uri)));
}

bool PraxCatalog::fromDom(const Dom& value)
{
    if (value.isNull())
        return false;
    m_globalName = value["GlobalName"].asString();
    m_localName = value["LocalName"].asString();
    m_localDescription = value["LocalDescription"].asString();
    m_uri = value["Uri"].asString();
    m_contentDomain = value["ContentDomain"].asString();
    m_contentType = value["ContentType"].asString();
    m_praxiSchemaVersion = value["PraxiSchemaVersion"].asString();
    m_items.clear();
    for (const Dom& element : value["Items"].array()) {
        const std::string localName = element["LocalName"].asString();
        const std::string uri = element["Uri"].asString();
        if (!localName.empty() && !uri.empty())
            m_items[ItemId(uri)] = {localName, uri};
    }
    return true;
}

void PraxCatalog::toDom(Dom& value) const
{
    value["GlobalName"] = m_globalName;
    value["LocalName"] = m_localName;
    value["LocalDescription"] = m_localDescription.empty() ? Dom() : Dom(m_localDescription);
    value["Uri"] = m_uri;
    value["ContentDomain"] = m_contentDomain;
    value["ContentType"] = m_contentType;
    value["PraxiSchemaVersion"] = m_praxiSchemaVersion;
    Dom& items = value["Items"].toArray();
    for (const auto& entry : m_items) {
        Dom& item = items.append();
        item["LocalName"] = entry.second.first;
        item["Uri"] = entry.second.second;
    }
}

} // namespace kvon::ParametricContent
