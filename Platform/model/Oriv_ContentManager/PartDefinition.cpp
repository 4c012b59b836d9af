/*
 * Unpacks a part family's JSON item into family properties and one Match per part record. The
 * constructor does this once and marks the definition invalid when "EmbeddedData" is no object.
 * Queries, the transform and the content item are then answered from the stored matches and JSON,
 * while the dimension details are built on first demand and need the library to find the preview
 * image.
 */
#include "PartDefinition.h"

#include "ContentLibrary.h"
#include "PartsManager.h"

#include <Oriv_Platform/Files/StringUtils.h>

namespace ContentManagement {

namespace {

// Gives text that can be listed and compared: the integer 50 and the string "50" both become "50".
// Since an empty string is a proper scalar too, `scalar` and not the text tells whether the value
// counts; bools, nulls, lists and objects do not.
std::string partDefinitionScalarText(const kvon::Dom& value, bool& scalar)
{
    scalar = true;
    if (value.isString())
        return value.asString();
    if (value.isInt())
        return std::to_string(value.asInt(0));
    if (value.isDouble())
        return value.ToJson();
    scalar = false;
    return std::string();
}

} // namespace

PartDefinition::PartDefinition(std::shared_ptr<const ContentLibrary> library, std::string uri, const kvon::Dom& item)
    : m_library(std::move(library)), m_uri(std::move(uri)), m_item(item)
{
    const kvon::Dom& embedded = m_item["EmbeddedData"];
    m_valid = embedded.isObject();
    if (!m_valid)
        return;
    // Filled by a full pass over the family members before any record is read, so the unit's place
    // among them does not matter.
    std::string familyUnit;
    for (const auto& member : embedded.objects()) {
        if (member.second.isString()) {
            m_properties.emplace_back(member.first, member.second.asString());
            if (member.first == "LengthUnit")
                familyUnit = member.second.asString();
        } else if (member.second.isBool()) {
            // Flags such as "FlipYZ" are properties too, listed as texts.
            m_properties.emplace_back(member.first, member.second.asBool() ? "true" : "false");
        }
    }
    for (const kvon::Dom& record : embedded["PartRecords"].array()) {
        if (!record.isObject())
            continue;
        PartProperties properties;
        bool hasUnit = false;
        for (const auto& member : record.objects()) {
            if (member.first == "GeometryParamValues")
                continue;
            bool scalar = false;
            const std::string text = partDefinitionScalarText(member.second, scalar);
            if (!scalar)
                continue;
            properties.emplace_back(member.first, text);
            // Reached for scalars only, so a "LengthUnit" that is a list or object does not keep
            // the family's unit from being added.
            hasUnit = hasUnit || member.first == "LengthUnit";
        }
        // A size is in its family's unit unless it names its own.
        if (!hasUnit && !familyUnit.empty())
            properties.emplace_back("LengthUnit", familyUnit);
        m_matches.emplace_back(std::move(properties), record["GeometryParamValues"], record);
    }
}

Match::Match(PartProperties properties, kvon::Dom values, kvon::Dom record)
    : m_properties(std::move(properties)), m_values(std::move(values)), m_record(std::move(record))
{
    // Reads m_record because the parameter `record` has already been moved from.
    for (const kvon::Dom& occurrence : m_record["Occurrences"].array())
        if (occurrence.isObject())
            m_occurrences.emplace_back(PartProperties(), kvon::Dom(), occurrence);
}

const kvon::Dom& Match::operator[](const std::string& key) const
{
    // The geometry values hide a record member of the same name; a null value counts as absent and
    // lets the record answer.
    const kvon::Dom& value = m_values[key];
    return value.isNull() ? m_record[key] : value;
}

// The result points into m_matches and must not outlive this definition.
const Match* PartDefinition::findMatch(const kvon::Dom& query) const
{
    for (const Match& match : m_matches) {
        // An empty object therefore matches the first record, and a query that is no object
        // matches none.
        bool all = query.isObject();
        for (const auto& member : query.objects()) {
            bool scalar = false, wantedScalar = false;
            const std::string have = partDefinitionScalarText(match[member.first], scalar);
            const std::string wanted = partDefinitionScalarText(member.second, wantedScalar);
            // Texts must be equal to the letter: "DN50" does not match "dn50", and no unit is
            // converted.
            if (!scalar || !wantedScalar || have != wanted) {
                all = false;
                break;
            }
        }
        if (all)
            return &match;
    }
    return nullptr;
}

PartTransform PartDefinition::getTransform() const
{
    PartTransform transform;
    const kvon::Dom& stored = (*this)["Transform"];
    const std::pair<const char*, double*> parts[] = {{"Rotation", transform.rotation},
                                                     {"Translation", transform.translation}};
    // The two parts are independent: an unusable "Rotation" keeps its default while "Translation"
    // is still read.
    for (const auto& part : parts) {
        const kvon::Dom& values = stored[part.first];
        // Three numbers or none: a shorter list is no placement.
        if (!values.isArray() || values.size() != 3)
            continue;
        for (int i = 0; i < 3; ++i)
            part.second[i] = values[i].asDouble(0.0);
    }
    return transform;
}

const kvon::Dom& PartDefinition::operator[](const std::string& key) const
{
    return m_item["EmbeddedData"][key];
}

std::shared_ptr<PartDimensionDetails> PartDefinition::partDimensionDetails()
{
    if (!m_valid)
        return nullptr;
    // A reference to the cache slot, so the assignment further down fills it and later calls
    // return the same object.
    std::shared_ptr<PartDimensionDetails>& details = *m_details;
    if (details)
        return details;
    // The preview lies in the item's own folder; a name that would reach
    // elsewhere is not followed.
    std::wstring preview;
    std::string image = m_item["GalleryImage"].asString();
    if (image.empty())
        image = "preview.png";
    // For "/Parts/A/x" the last slash is at 8, so substr(0, 9) keeps "/Parts/A/" and the image
    // name follows it. Without a usable image the details are still made, with an empty preview
    // path.
    const std::size_t slash = m_uri.rfind('/');
    if (m_library && slash != std::string::npos && PartsManager::IsPlainName(kvon::Utf8ToW(image)))
        preview = m_library->getFilePath(kvon::Utf8ToW(m_uri.substr(0, slash + 1) + image));
    details = std::make_shared<PartDimensionDetails>(preview);
    for (const auto& member : m_item["EmbeddedData"]["GeometryParamDetails"].objects()) {
        const kvon::Dom& detail = member.second;
        const int dataType = int(detail["DataType"].asInt(RealValue));
        // A missing "DataType" reads as RealValue and so becomes a Length, as do codes above
        // EnumerationValue; EnumerationValue itself is a PlainNumber.
        const auto type = dataType == RealValue || dataType > EnumerationValue ? Length : PlainNumber;
        const std::shared_ptr<PartSizeDimension> dimension = details->addDimension(member.first, type, dataType);
        const kvon::Dom& labels = detail["Enumeration"]["Labels"];
        const kvon::Dom& keys = detail["Enumeration"]["Keys"];
        // Labels and keys pair up by index. With three labels and two keys none is added, but the
        // dimension stays.
        if (dataType == EnumerationValue && labels.isArray() && keys.isArray() && labels.size() == keys.size())
            for (std::size_t i = 0; i < labels.size(); ++i)
                dimension->addEnumeration(labels[i].asString(), keys[i].asDouble(0.0));
    }
    return details;
}

std::shared_ptr<PartsContentItem> PartDefinition::getContentItem() const
{
    if (!m_valid)
        return nullptr;
    kvon::Dom references = kvon::Dom::Array();
    for (const kvon::Dom& reference : m_item["References"].array())
        if (reference.isObject())
            references.append(reference);
    return std::make_shared<PartsContentItem>(m_uri, m_item["LocalName"].asString(), references);
}

} // namespace ContentManagement
