#pragma once

// One parametric part family of a content library: its ".PraxItem" item,
// the "EmbeddedData" record's properties, its dimensions and its sizes
// ("PartRecords", each a Match).

#include <Oriv_ContentManager/PartDimensionDetails.h>

#include <Oriv_Json/Dom.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ContentManagement {

class ContentLibrary;

using PartProperties = std::vector<std::pair<std::string, std::string>>;

// One size of a family. A size may list its occurrences (a culvert's two
// ends) in "Occurrences", each an object of values of its own.
class Match {
public:
    Match() = default;
    Match(PartProperties properties, kvon::Dom values, kvon::Dom record = kvon::Dom());
    const PartProperties& getProperties() const { return m_properties; }
    // The size's "GeometryParamValues" object, in its order.
    const kvon::Dom& geometryParamValues() const { return m_values; }
    // A value of the size: its geometry value, else its record's member;
    // null when neither has it.
    const kvon::Dom& operator[](const std::string& key) const;
    // The size's own values (the size itself).
    const Match& baseMatch() const { return *this; }
    const std::vector<Match>& occurrenceMatches() const { return m_occurrences; }

private:
    PartProperties m_properties;
    kvon::Dom m_values;
    kvon::Dom m_record;
    std::vector<Match> m_occurrences;
};

class PartsContentItem {
public:
    PartsContentItem(std::string uri, std::string name, kvon::Dom references)
        : m_uri(std::move(uri)), m_name(std::move(name)), m_references(std::move(references)) {}
    const std::string& uri() const { return m_uri; }
    const std::string& name() const { return m_name; }
    // An array of objects, each with a member "Uri".
    const kvon::Dom& getReferences() const { return m_references; }

private:
    std::string m_uri;
    std::string m_name;
    kvon::Dom m_references;
};

// The placement of a family's geometry: rotations and translations about
// and along x, y and z (the item's "Transform"; zero when it names none).
struct PartTransform {
    double rotation[3] = {0.0, 0.0, 0.0};
    double translation[3] = {0.0, 0.0, 0.0};
};

class PartDefinition {
public:
    using const_iterator = std::vector<Match>::const_iterator;

    PartDefinition() = default;
    // `item` is the item's JSON; `uri` its library uri.
    PartDefinition(std::shared_ptr<const ContentLibrary> library, std::string uri, const kvon::Dom& item);
    PartDefinition(const PartDefinition&) = default;
    PartDefinition& operator=(const PartDefinition&) = default;
    virtual ~PartDefinition() = default;

    bool isValid() const { return m_valid; }
    // A member of the embedded record ("PartFamilyId", ...); null when missing.
    const kvon::Dom& operator[](const std::string& key) const;
    // The record's text members, in order.
    const PartProperties& getProperties() const { return m_properties; }
    PartTransform getTransform() const;
    // Made on the first call; the same object on every later call, and in
    // every copy made after it. Null for an invalid definition.
    virtual std::shared_ptr<PartDimensionDetails> partDimensionDetails();
    std::shared_ptr<PartsContentItem> getContentItem() const;
    const std::string& uri() const { return m_uri; }

    const_iterator begin() const { return m_matches.begin(); }
    const_iterator end() const { return m_matches.end(); }
    // The first size whose values hold every member of `query` (compared
    // as text, {"PartSizeId": id}); null when none does.
    const Match* findMatch(const kvon::Dom& query) const;

private:
    std::shared_ptr<const ContentLibrary> m_library;
    std::string m_uri;
    bool m_valid = false;
    kvon::Dom m_item;
    PartProperties m_properties;
    std::vector<Match> m_matches;
    std::shared_ptr<std::shared_ptr<PartDimensionDetails>> m_details =
        std::make_shared<std::shared_ptr<PartDimensionDetails>>();
};

} // namespace ContentManagement
