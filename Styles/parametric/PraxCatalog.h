#pragma once

// A content catalogue (".PraxCat"): a content domain and its items by id
// (the base name of the item's uri), each with a local name and a uri.

#include <Styles/parametric/RecordFields.h>

#include <Oriv_Json/Dom.h>

#include <map>
#include <string>
#include <utility>

namespace kvon::ParametricContent {

class PraxCatalog {
public:
    using ItemMap = std::map<std::string, std::pair<std::string, std::string>>;

    ORIV_RECORD_FIELD(std::string, globalName, setGlobalName)
    ORIV_RECORD_FIELD(std::string, localName, setLocalName)
    ORIV_RECORD_FIELD(std::string, localDescription, setLocalDescription)
    ORIV_RECORD_FIELD(std::string, uri, setUri)
    ORIV_RECORD_FIELD(std::string, contentDomain, setContentDomain)
    ORIV_RECORD_FIELD(std::string, contentType, setContentType)
    ORIV_RECORD_FIELD(std::string, praxiSchemaVersion, setPraxiSchemaVersion)
    ItemMap& Items() { return m_items; }
    const ItemMap& Items() const { return m_items; }

    bool fromDom(const Dom& value);
    void toDom(Dom& value) const;

    // The id of an item uri: its base name.
    static std::string ItemId(const std::string& uri);

private:
    std::string m_globalName;
    std::string m_localName;
    std::string m_localDescription;
    std::string m_uri;
    std::string m_contentDomain;
    std::string m_contentType = "Parts";
    std::string m_praxiSchemaVersion = "1.0";
    ItemMap m_items;
};

} // namespace kvon::ParametricContent
