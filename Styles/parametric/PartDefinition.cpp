/*
 * Finds a family in a catalogue by name and serves its text properties and dimensions. The
 * properties are looked up by key on first use and kept in the object. Dimensions come from the
 * base class, and the first request for them also reads the family's parameter script and applies
 * the unit kinds found there. A script that is absent or unreadable leaves the base's dimensions
 * as they are.
 */
#include "PartDefinition.h"

#include "PartCatalog.h"

#include <Oriv_ContentManager/PartsManager.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Xml/DomReaderXml.h>

namespace kvon::ParametricPartCatalog {

namespace {

// Writes `kind` only when it returns true; the caller passes it uninitialised and has to skip the
// parameter on false.
bool partDefinitionUnitKind(const std::string& type, ContentManagement::PartSizeUnitDimensionType& kind)
{
    if (type == "LENGTH")
        kind = ContentManagement::Length;
    else if (type == "ANGLE")
        kind = ContentManagement::Angle;
    else if (type == "STRING")
        kind = ContentManagement::Text;
    else
        return false;
    return true;
}

} // namespace

// An empty family gets an empty catalogue, so catalog() can be dereferenced without a check.
PartDefinition::PartDefinition() : m_catalog(std::make_shared<PartCatalog>()) {}

PartDefinition::PartDefinition(const std::shared_ptr<PartCatalog>& catalog,
                               const ContentManagement::PartDefinition& definition)
    : ContentManagement::PartDefinition(definition), m_catalog(catalog)
{
    const Dom& id = (*this)["PartFamilyId"];
    if (!id.isNull())
        m_familyId = id.asString();
}

PartDefinition::~PartDefinition() = default;

const std::string& PartDefinition::cachedProperty(const char* key, std::string& cache) const
{
    // An empty cache means "not found yet", so a missing or empty property is searched for again
    // on each call. The first match wins.
    if (cache.empty())
        for (const auto& property : getProperties())
            if (property.first == key) {
                cache = property.second;
                break;
            }
    return cache;
}

const std::string& PartDefinition::LengthUnit() const
{
    return cachedProperty("LengthUnit", m_lengthUnitCache);
}

const std::string& PartDefinition::Name() const
{
    return cachedProperty("PartFamilyLocalName", m_nameCache);
}

std::shared_ptr<ContentManagement::PartDimensionDetails> PartDefinition::partDimensionDetails()
{
    std::shared_ptr<ContentManagement::PartDimensionDetails> details =
        ContentManagement::PartDefinition::partDimensionDetails();
    if (!m_detailsFixed) {
        // Set before the script is read, so a failed read is neither repeated nor logged again on
        // later calls of this object.
        m_detailsFixed = true;
        FixUnitsForDetaills(details);
    }
    return details;
}

void PartDefinition::FixUnitsForDetaills(std::shared_ptr<ContentManagement::PartDimensionDetails>& details)
{
    // The preview path is the only clue to the family's folder, so without it there is no script
    // to look for.
    if (!details || details->partPreviewImage().empty())
        return;
    // The script lies beside the preview, in the family's own folder.
    const std::wstring script = File::ParentFolder(details->partPreviewImage()) + L"param.xml";
    std::string bytes;
    std::string error;
    const SideFile::Status status = SideFile::Read(script, SideFile::SettingsCap, bytes, &error);
    // A family without a script is a normal case and is not logged; other failures are.
    if (status == SideFile::Status::Missing)
        return;
    Dom document;
    if (status != SideFile::Status::Ok || !DomReaderXml::FromString(bytes, document, &error) || document.isNull()) {
        KVON_LOG(4, "The parameter script " << script << " was not read, its units are left as they were: "
                                            << error);
        return;
    }
    // Taken before the loop, because addDimension would change the answer. With no dimensions at
    // first, a LENGTH and an ANGLE parameter are both added; testing inside the loop would add
    // just the first. When the family already has dimensions, parameters that match none of them
    // are ignored.
    const bool hadDimensions = !details->dimensions().empty();
    const Dom& body = document["ArrayOfScript"]["Script"];
    if (body.isNull() || body["Params"].isNull())
        return;
    // The XML reader gives a lone <Param> as an object, several as an array.
    Dom params = body["Params"];
    if (params.isObject()) {
        Dom one = Dom::Array();
        one.append(params);
        params = one;
    }
    for (const Dom& element : params.array()) {
        const Dom& param = element["Param"];
        if (param.isNull())
            continue;
        const std::string name = param["Name"].asString();
        if (name.empty())
            continue;
        ContentManagement::PartSizeUnitDimensionType kind;
        if (!partDefinitionUnitKind(param["Type"].asString(), kind))
            continue;
        // Also catches a name that occurs twice in the script: the second entry resets the type of
        // the dimension the first one added.
        if (const auto dimension = details->findDimension(name))
            dimension->setType(kind);
        else if (!hadDimensions)
            details->addDimension(name, kind);
    }
}

std::shared_ptr<PartDefinition> PartDefinition::FindByName(const std::shared_ptr<PartCatalog>& catalog,
                                                           const std::string& name)
{
    const std::shared_ptr<ContentManagement::PartsManager> parts = catalog ? catalog->PartsManager() : nullptr;
    if (!parts)
        return std::make_shared<PartDefinition>();
    // Names are compared exactly, and the first part with the name is taken; its id then fetches
    // the full definition from the parts manager.
    for (const auto& part : catalog->getPartNamesAndIds())
        if (part.first == name)
            return std::make_shared<PartDefinition>(catalog, parts->getPartDefinitionById(part.second));
    return std::make_shared<PartDefinition>();
}

} // namespace kvon::ParametricPartCatalog
