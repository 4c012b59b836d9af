#pragma once

// A content item (".PraxItem"): one piece of content of a content library,
// a parametric part family or a feature style. The embedded data record is
// never null and is shared by copies of the item.

#include <Styles/parametric/EmbeddedData.h>
#include <Styles/parametric/RecordFields.h>

#include <Oriv_Json/Dom.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kvon::ParametricContent {

class PraxItem {
public:
    PraxItem();
    PraxItem(const PraxItem&) = default;
    PraxItem& operator=(const PraxItem&) = default;
    ~PraxItem();

    ORIV_RECORD_FIELD(std::string, globalName, setGlobalName)
    ORIV_RECORD_FIELD(std::string, localName, setLocalName)
    ORIV_RECORD_FIELD(std::string, localDescription, setLocalDescription)
    ORIV_RECORD_FIELD(std::string, uri, setUri)
    ORIV_RECORD_FIELD(std::string, galleryImage, setGalleryImage)
    ORIV_RECORD_FIELD(std::string, contentDomain, setContentDomain)
    ORIV_RECORD_FIELD(std::string, contentType, setContentType)
    ORIV_RECORD_FIELD(std::string, praxiSchemaVersion, setPraxiSchemaVersion)
    std::vector<std::string>& compatibleStandards() { return m_compatibleStandards; }
    std::vector<std::string>& keywords() { return m_keywords; }
    std::vector<std::string>& references() { return m_references; }
    std::shared_ptr<EmbeddedData> embeddedData() const { return m_embeddedData; }

    bool fromDom(const Dom& value);
    void toDom(Dom& value) const;

    void exportAsTemplate(Dom& value) const;
    // With `descriptions` the parameter descriptions and groups, else the
    // part sizes; `parameters` gives, per parameter name, the value for a
    // parameter the template lacks and whether its numbers are lengths.
    bool importFromTemplate(const Dom& templ, bool descriptions,
                            const std::map<std::string, std::pair<Dom, bool>>& parameters);

    // Metres per unit ("mm", "m", "cm", "km", "in", "ft"); 1 for any other text.
    static double convToMetresFactor(const std::string& unit);
    static const Dom EmptyDom;

private:
    std::string m_globalName;
    std::string m_localName;
    std::string m_localDescription;
    std::string m_uri;
    std::string m_galleryImage;
    std::string m_contentDomain;
    std::string m_contentType = "Parts";
    std::vector<std::string> m_compatibleStandards;
    std::vector<std::string> m_keywords{"Undefined"};
    std::string m_praxiSchemaVersion = "1.0";
    std::vector<std::string> m_references;
    std::shared_ptr<EmbeddedData> m_embeddedData;
};

} // namespace kvon::ParametricContent
