/*
 * Lets an editor open a parametric part item, or make one from a part file, change it and save it.
 * One of the two setUpController methods must succeed first: it sets the item and the parsed
 * parameter description on which later calls depend. Then initialize attaches and fills the view,
 * and the set methods write edits into the item and mark it dirty. For saving there are isValid,
 * prepareForSave, save and saveCatalogFile. A source record is present just for an item made from
 * a part file, and it makes save copy the part's files too.
 */
#include "ParametricContentBaseController.h"

#include "EmbeddedData.h"
#include "GeometryParamDetail.h"
#include "GeometryParamGroup.h"
#include "ITranslationProvider.h"
#include "ParametricCatalogHelper.h"
#include "PraxCatalog.h"
#include "PartRecord.h"
#include "Port.h"
#include "PraxItem.h"

#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Hash/MD5Util.h>
#include <Oriv_Platform/ModelPaths.h>
#include <Oriv_Xml/DomReaderXml.h>


#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace kvon::ParametricContent {

const char* const ParametricContentBaseController::UnassignedStr = "Unassigned";
const char* const ParametricContentBaseController::PRAXITEM = ".PraxItem";
const char* const ParametricContentBaseController::PRAXCAT = ".PraxCat";
const char* const ParametricContentBaseController::PARTS_PATH = "/Parts/";
const char* const ParametricContentBaseController::PARTS_TEMPLATES_PATH = "/Parts/Templates/";

namespace {

// Shared by every controller of the process; the first value is 1.
int64_t g_controllerUnassignedNameCounter = 0;
int64_t g_controllerSizeNameCounter = 0;

// Applies to both reads of a parameter description, in loadXMLdetails and loadXMLContent. The
// refusal messages spell the number out, so they must change with it.
constexpr int64_t ControllerMaxDescriptionBytes = 2048000;

std::string controllerGuidUtf8()
{
    return ToUtf8(StringUtils::CreateGuid());
}

// The text an XML value carries: an element with attributes keeps it under "".
Dom controllerXmlValue(const Dom& value)
{
    return value.isObject() ? value[""] : value;
}

// Gives an empty string for a null value and JSON text for a number or boolean, so a name that was
// read as the number 12 still comes out as "12".
std::string controllerXmlText(const Dom& value)
{
    const Dom text = controllerXmlValue(value);
    if (text.isString())
        return text.asString();
    return text.isNull() ? std::string() : text.ToJson();
}

// Text form of a cell value: strings as they are, other values as JSON.
std::string controllerCellText(const Dom& value)
{
    if (value.isString())
        return value.asString();
    return value.isNull() ? std::string() : value.ToJson();
}

// The whole text as a number (a leading '+' allowed), in the C locale.
template <typename Number>
bool controllerParseNumber(const std::string& text, Number& out)
{
    // std::from_chars neither skips spaces nor accepts a plus sign, so the sign is stepped over
    // here. "+2.5" gives 2.5, while "2.5 mm" fails because text is left over, and a number too
    // large for the type fails too. After a false result, do not rely on out.
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+')
        ++begin;
    const auto result = std::from_chars(begin, end, out);
    return result.ec == std::errc() && result.ptr == end && begin != end;
}

// Has no failure result: text that is no finite number counts as 0, so "abc" and "1e999" both give
// 0.0, while "+3" gives 3.0.
double controllerValueAsDouble(const Dom& value)
{
    const Dom v = controllerXmlValue(value);
    if (v.isNumber())
        return v.asDouble();
    double d = 0.0;
    return controllerParseNumber(v.asString(), d) && std::isfinite(d) ? d : 0.0;
}

bool controllerValueAsBool(const Dom& value)
{
    const Dom v = controllerXmlValue(value);
    if (v.isBool())
        return v.asBool();
    if (v.isNumber())
        return v.asDouble() != 0.0;
    std::string text = v.asString();
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    double d = 0.0;
    return text == "true" || (controllerParseNumber(text, d) && d != 0.0);
}

// The members `member` of an XML list: an array of one-member objects, or a
// single child read as an object.
std::vector<Dom> controllerXmlList(const Dom& list, const char* member)
{
    // Array elements that lack the member are skipped, and a list that is missing or of another
    // kind gives an empty result, so callers can loop over it without a check.
    std::vector<Dom> items;
    if (list.isArray()) {
        for (const Dom& element : list.array())
            if (element.has(member))
                items.push_back(element[member]);
    } else if (list.isObject() && list.has(member)) {
        const Dom& only = list[member];
        items.push_back(only);
    }
    return items;
}

// Component names come from the XML and are later joined to the source and target folders, so a
// name with a separator or two dots in a row is turned down: "arm.halvor" passes, "../arm.halvor"
// and "sub/arm.halvor" do not, and neither does "a..b".
bool controllerIsUnsafeFileName(const std::string& name)
{
    return name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos
        || name.find("..") != std::string::npos || name.find('\0') != std::string::npos;
}

int32_t controllerKindOfDefault(const Dom& value)
{
    if (value.isBool())
        return 2;
    if (value.isDouble())
        return 0;
    if (value.isInt())
        return 1;
    return 5;
}

// The size takes over each parameter with its default from the description, so its cells match the
// table's columns from the start. The id is new each time and the port reuses it as its own. The
// port's type is the item's content domain at this moment, which prepareForSave later brings up to
// date.
std::shared_ptr<PartRecord> controllerNewPartRecord(const std::string& name, const PraxItem& item,
                                          const ParametricContentBaseController::XmlDetails& details)
{
    auto record = std::make_shared<PartRecord>();
    record->setPartSizeId(controllerGuidUtf8());
    record->setSize(name);
    record->setPartSizeLocalName(name);
    for (const auto& [paramName, param] : details.params)
        record->setGeometryParamValue(paramName, param.value);
    auto port = std::make_shared<Port>();
    port->setPortId(record->partSizeId());
    port->setPortName("S0");
    port->setBasesizeUnit(item.embeddedData()->lengthUnit());
    port->setPortType(item.contentDomain());
    record->ports().push_back(port);
    return record;
}

// Gives the name first, then one value per parameter in the record's own map order. setupPartSize
// builds its columns from the description's parameters, so the two line up only while both hold
// the same names.
IParametricContentView::Cells controllerRowValues(const PartRecord& record)
{
    IParametricContentView::Cells values;
    values.emplace_back(record.partSizeLocalName());
    for (const auto& entry : record.geometryParamValues())
        values.push_back(entry.second);
    return values;
}

// A component that is NaN on either side counts as equal.
bool controllerDiffers(const Vec<3, double>& a, const Vec<3, double>& b)
{
    // (1, 2, 3) against (NaN, 2, 4) differs through the third component; against (NaN, 2, 3) it
    // does not.
    for (int i = 0; i < 3; ++i)
        if (!std::isnan(a[i]) && !std::isnan(b[i]) && a[i] != b[i])
            return true;
    return false;
}

} // namespace

ParametricContentBaseController::ParametricContentBaseController() = default;
// Copies share the item, the description and the source record through shared pointers, so an edit
// made through one controller shows in the other.
ParametricContentBaseController::ParametricContentBaseController(const ParametricContentBaseController& other) = default;

ParametricContentBaseController&
ParametricContentBaseController::operator=(const ParametricContentBaseController& other) = default;
ParametricContentBaseController::~ParametricContentBaseController() = default;

void ParametricContentBaseController::setTranslationProvider(const std::shared_ptr<ITranslationProvider>& provider)
{
    m_translationProvider = provider;
}

void ParametricContentBaseController::setStyleId(const std::wstring& styleId)
{
    m_styleId = styleId;
}

// Without a provider the text comes back unchanged, so captions and generated names still work.
std::string ParametricContentBaseController::translate(const std::string& text) const
{
    return m_translationProvider ? m_translationProvider->translate(text) : text;
}

bool ParametricContentBaseController::refuse(const std::string& reason)
{
    m_lastError = reason;
    return false;
}

std::string ParametricContentBaseController::libraryPath(const std::wstring& uri)
{
    const auto library = modelContentLibrary();
    if (!library)
        return std::string();
    // The local copy wins; the library's file path is the fallback when the local path is empty or
    // names no file. Whatever is not an existing file ends as an empty string, which callers take
    // as missing.
    std::wstring path = library->getLocalPath(uri);
    if (path.empty() || !File::IsFile(path))
        path = library->getFilePath(uri);
    return !path.empty() && File::IsFile(path) ? ToUtf8(path) : std::string();
}

// ---------------------------------------------------------------------------
// Opening an existing item

bool ParametricContentBaseController::setUpController(const std::set<std::wstring>& itemUris)
{
    if (itemUris.empty())
        return refuse("No content item was given.");
    const auto library = modelContentLibrary();
    if (!library)
        return refuse("There is no content library to open the item from.");
    // One item is opened at a time: of several URIs, the first in the set's sorted order is used
    // and the others are ignored.
    const std::wstring& uri = *itemUris.begin();
    std::wstring itemPath = library->getLocalPath(uri);
    if (itemPath.empty() || !File::IsFile(itemPath))
        itemPath = library->getFilePath(uri);
    std::string bytes;
    if (itemPath.empty() || SideFile::Read(itemPath, SideFile::RecordCap, bytes) != SideFile::Status::Ok)
        return refuse("The content item " + ToUtf8(uri) + " cannot be read.");
    bool ok = false;
    std::string error;
    const Dom json = Dom::FromJson(bytes, &ok, &error);
    auto item = std::make_shared<PraxItem>();
    if (!ok || !item->fromDom(json))
        return refuse("The content item " + ToUtf8(uri) + " is not a valid item." + (error.empty() ? "" : " " + error));
    if (item->references().empty())
        return refuse("The content item " + ToUtf8(uri) + " names no template folder.");
    // The first reference is joined to the file name as it stands, so it has to end in a slash.
    const std::string descriptionPath = libraryPath(Utf8ToW(item->references().front()) + L"param.xml");
    if (descriptionPath.empty())
        return refuse("The parameter description param.xml of " + ToUtf8(uri) + " is missing.");
    // Cleared first so that a message found after loading can only come from loadXMLdetails. A
    // name of two characters or fewer is the sign of failure, with or without a message.
    m_lastError.clear();
    const auto details = loadXMLdetails(Utf8ToW(descriptionPath));
    if (details->name.size() <= 2)
        return refuse(m_lastError.empty() ? "The parameter description " + descriptionPath + " has no usable template name."
                                          : m_lastError);

    // The item and description change only here, after the last check, so a refusal leaves the
    // item opened before in place. Dropping the source record marks the item as one that already
    // has its files: save then copies none and initialize starts it unchanged.
    m_xmlDetails = details;
    m_praxItem = item;
    m_sourceDetails.reset();
    const std::wstring modelContent = std::wstring(L".files/") + UNVER_CONTENT_PATH;
    // An item is editable only if its path runs through the model's content folder; for one found
    // elsewhere, save, prepareForSave and importFromTemplate do nothing.
    m_readOnly = itemPath.find(modelContent) == std::wstring::npos;
    m_lastError.clear();
    return true;
}

// ---------------------------------------------------------------------------
// Populating the view

bool ParametricContentBaseController::initialize(IParametricContentView* view)
{
    // The view is not owned: the controller keeps the bare pointer for later notifications, so the
    // view must stay alive as long as the controller may use it.
    if (!view || !m_praxItem)
        return false;
    m_view = view;
    const auto data = m_praxItem->embeddedData();
    view->setPartFilePath(halvorFullFilePath());
    view->setName(m_praxItem->localName());
    view->setDescription(m_praxItem->localDescription());
    view->setLengthUnit(data->lengthUnit());
    view->setContentDomain(m_praxItem->contentDomain());
    view->setSupportedFamilyClassNames(supportedPartFamilyClassNames());
    view->setFamilyClassName(data->partFamilyClassName());
    updateSubfamilyTypes();
    view->setInvertUp(data->invertUp());
    view->setFlipYZ(data->flipYZ());
    view->setTranslation(data->translation());
    view->setRotation(data->rotation());
    if (supportsUIAppearance()) {
        setupUIAppearance(view);
        view->appearanceTableComplete();
    }
    if (supportsPartSize()) {
        setupPartSize(view, false);
        addAdditionalProperties(view);
        view->partSizeTableComplete();
    }
    if (m_readOnly)
        view->setReadOnly();
    m_catalogUpdateNeeded = false;
    // An item opened from the library starts unchanged, while one made from a part file starts
    // dirty because its source record is present.
    m_dirty = m_sourceDetails != nullptr;
    return true;
}

void ParametricContentBaseController::updateSubfamilyTypes()
{
    if (!m_view || !m_praxItem)
        return;
    std::string caption;
    const NamePairs types = supportedSubfamilyTypes(caption);
    m_view->setSupportedSubfamilyTypes(types, caption);
    m_view->setSubfamilyType(getSubfamilyType());
}

std::string ParametricContentBaseController::halvorFullFilePath()
{
    if (!m_praxItem)
        return std::string();
    // The first reference that ends in a slash decides, and later ones are not tried even if it
    // holds no geometry file. Within it geom.halvor wins over geom.kassy, and for each name the
    // local path wins over the library's.
    for (const std::string& reference : m_praxItem->references()) {
        if (reference.empty() || reference.back() != '/')
            continue;
        const std::wstring folder = Utf8ToW(reference);
        const auto library = modelContentLibrary();
        if (!library)
            return std::string();
        for (const wchar_t* name : {L"geom.halvor", L"geom.kassy"}) {
            for (const std::wstring& path : {library->getLocalPath(folder + name), library->getFilePath(folder + name)})
                if (!path.empty() && File::IsFile(path))
                    return ToUtf8(path);
        }
        return std::string();
    }
    return std::string();
}

bool ParametricContentBaseController::referencesModelHalvor()
{
    return halvorFullFilePath().find(ToUtf8(std::wstring(L".files/") + UNVER_CONTENT_PATH)) != std::string::npos;
}

std::wstring ParametricContentBaseController::getPartPath() const
{
    // Non-empty only for an item made from a part file. The first entry is the part file itself,
    // as sourceFiles reports it before the others.
    if (!m_sourceDetails || m_sourceDetails->files.empty())
        return std::wstring();
    return m_sourceDetails->folder + m_sourceDetails->files.front();
}

// This getter and the ones after it do not test for an item, so call them only after a successful
// setUpController. They return references into the item, which a later setup may replace.
const std::string& ParametricContentBaseController::getLocalName() const { return m_praxItem->localName(); }
const std::string& ParametricContentBaseController::getLocalDescription() const { return m_praxItem->localDescription(); }
const std::string& ParametricContentBaseController::getContentDomain() const { return m_praxItem->contentDomain(); }
const std::string& ParametricContentBaseController::getFamilyClassName() const
{
    return m_praxItem->embeddedData()->partFamilyClassName();
}
const std::string& ParametricContentBaseController::getGeometryLengthUnit() const
{
    return m_praxItem->embeddedData()->lengthUnit();
}
const std::string& ParametricContentBaseController::getPartFamilyId() const
{
    return m_praxItem->embeddedData()->partFamilyId();
}

// ---------------------------------------------------------------------------
// A new item from a part file

std::set<std::wstring> ParametricContentBaseController::supportedFileTypes() const
{
    return {L".halvor", L".kassy"};
}

void ParametricContentBaseController::sourceFiles(const std::wstring& partFilePath,
                                                  const std::function<bool(const wchar_t*)>& callback) const
{
    // The order of the reports is a contract, since setUpController and copyFilesForNewStyle go by
    // position: the part file, then the description, then up to two pictures. A part called geom
    // with param.xml beside it uses the fixed names; another, such as elbow.halvor, looks for
    // elbow.xml, elbow_200.jpg and elbow_dim.jpg.
    const std::wstring folder = File::PathName(partFilePath);
    const std::wstring fileName = File::FileName(partFilePath);
    const std::wstring baseName = File::BaseName(partFilePath);
    callback(fileName.c_str());
    const auto reportIfFile = [&](const std::wstring& name) {
        if (File::IsFile(folder + name))
            callback(name.c_str());
    };
    if (baseName == L"geom" && File::IsFile(folder + L"param.xml")) {
        callback(L"param.xml");
        reportIfFile(L"200.jpg");
        reportIfFile(L"dim.jpg");
    } else {
        reportIfFile(baseName + L".xml");
        reportIfFile(baseName + L"_" + L"200.jpg");
        reportIfFile(baseName + L"_" + L"dim.jpg");
    }
}

bool ParametricContentBaseController::setUpController(const std::wstring& partFilePath)
{
    const std::wstring extension = File::GetExtensionName(partFilePath, true);
    if (supportedFileTypes().count(extension) == 0)
        return refuse("A part file must be a .halvor or .kassy file: " + ToUtf8(partFilePath));
    if (!File::IsFile(partFilePath))
        return refuse("The part file " + ToUtf8(partFilePath) + " does not exist.");
    auto source = std::make_shared<SourceDetails>();
    source->folder = File::PathName(partFilePath);
    sourceFiles(partFilePath, [&](const wchar_t* name) {
        source->files.emplace_back(name);
        return true;
    });
    // Without a description the second entry is missing or is a picture, for example
    // elbow_200.jpg, so both the count and the extension are checked.
    if (source->files.size() < 2 || File::GetExtensionName(source->files[1], true) != L".xml")
        return refuse("No parameter description (.xml) lies beside " + ToUtf8(partFilePath) + ".");
    const std::wstring xmlPath = source->folder + source->files[1];
    m_lastError.clear();
    auto details = loadXMLdetails(xmlPath);
    if (details->name.size() <= 2)
        return refuse(m_lastError.empty() ? "The parameter description " + ToUtf8(xmlPath)
                                                + " has no template name longer than two characters."
                                          : m_lastError);
    for (const std::string& component : details->componentFiles)
        if (controllerIsUnsafeFileName(component))
            return refuse("The parameter description " + ToUtf8(xmlPath) + " names a component outside its folder: "
                          + component);
    const std::string oldName = details->name;
    // The first two characters name a folder of the library's templates.
    const std::string prefix = oldName.substr(0, 2);
    // The length 3 is needed: without it the string would end at the embedded zero character, and
    // that character would not be searched for.
    if (prefix == ".." || prefix.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
        return refuse("The template name " + oldName + " of " + ToUtf8(xmlPath) + " cannot name a folder.");
    // The new name keeps the two-character prefix and gets a fresh GUID for the rest, so the item
    // has a template folder of its own: "PVelbow" becomes "PV" plus a GUID, and
    // generateNewPraxItem puts that GUID as a folder under "/Parts/Templates/PV/". The description
    // text must carry the same name, which is why it is rewritten next.
    details->name = oldName.substr(0, 2) + controllerGuidUtf8();
    source->xmlContent = loadXMLContent(oldName, details->name, xmlPath);
    if (source->xmlContent.empty())
        return refuse("The parameter description " + ToUtf8(xmlPath)
                      + " cannot be read, is larger than 2048000 bytes or does not hold its template name.");
    // Added last, so that components do not take the first two places, which copyFilesForNewStyle
    // renames.
    for (const std::string& component : details->componentFiles)
        source->files.push_back(Utf8ToW(component));

    // Kept aside until the new item exists, so a refusal changes nothing.
    auto previousDetails = m_xmlDetails;
    auto previousSource = m_sourceDetails;
    // generateNewPraxItem reads both members, so they have to be in place before the call and are
    // put back if it yields nothing.
    m_xmlDetails = details;
    m_sourceDetails = source;
    auto item = generateNewPraxItem();
    if (!item) {
        m_xmlDetails = previousDetails;
        m_sourceDetails = previousSource;
        return refuse("The new content item could not be made.");
    }
    item->setLocalName(ToUtf8(File::BaseName(partFilePath)));
    m_praxItem = item;
    m_lastError.clear();
    return true;
}

std::shared_ptr<ParametricContentBaseController::XmlDetails>
ParametricContentBaseController::loadXMLdetails(const std::wstring& path)
{
    // Returns a record in every case, never null: a failure shows as an empty name plus a text in
    // m_lastError, which is why callers look at the name's length. A well-formed description
    // without a name gives an empty name and no message, and the callers then supply their own.
    auto details = std::make_shared<XmlDetails>();
    std::string bytes;
    const SideFile::Status status = SideFile::Read(path, ControllerMaxDescriptionBytes, bytes);
    if (status != SideFile::Status::Ok) {
        m_lastError = "The parameter description " + ToUtf8(path)
                      + (status == SideFile::Status::Refused ? " is larger than 2048000 bytes or not a plain file."
                                                             : " cannot be read.");
        return details;
    }
    Dom document;
    std::string error;
    if (!DomReaderXml::FromString(bytes, document, &error)) {
        m_lastError = "The parameter description " + ToUtf8(path) + " is not well-formed XML: " + error;
        return details;
    }
    const Dom& script = document["ArrayOfScript"]["Script"];
    if (!script.isObject()) {
        m_lastError = "The parameter description " + ToUtf8(path) + " holds no ArrayOfScript/Script.";
        return details;
    }
    details->name = controllerXmlText(script["Name"]);
    details->lengthUnit = controllerXmlText(script["LengthUnit"]);
    details->description = controllerXmlText(script["LDesId"]);

    for (const Dom& param : controllerXmlList(script["Params"], "Param")) {
        const std::string name = controllerXmlText(param["Name"]);
        // A parameter without a name cannot be keyed and is dropped; of two with the same name the
        // later one replaces the earlier.
        if (name.empty())
            continue;
        XmlParam entry;
        entry.type = controllerXmlText(param["Type"]);
        // Upper case lets the comparisons below accept "Length" and "LENGTH" alike;
        // getPartSizeOverrides and importFromTemplate compare the stored type with LENGTH too.
        std::transform(entry.type.begin(), entry.type.end(), entry.type.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        entry.description = controllerXmlText(param["LDesId"]);
        const Dom& value = param["Value"];
        const std::string text = controllerXmlText(value);
        if (entry.type == "BOOL") {
            entry.value = Dom(controllerValueAsBool(value));
        } else if (entry.type == "DIMENSIONLESS" || entry.type == "UL") {
            // A whole number stays an integer and the rest become doubles: "4" gives 4, "4.5"
            // leaves text after the 4 and falls through to 4.5, and "x" ends as 0.0.
            int64_t integer = 0;
            const Dom raw = controllerXmlValue(value);
            if (raw.isInt())
                entry.value = Dom(raw.asInt());
            else if (raw.isString() && controllerParseNumber(raw.asString(), integer))
                entry.value = Dom(static_cast<long long>(integer));
            else
                entry.value = Dom(controllerValueAsDouble(value));
        } else if (entry.type == "ANGLE" || entry.type == "LENGTH") {
            // A length or angle is stored as a double even when it is written as "4";
            // getPartSizeOverrides tests for a double before it converts a length to metres.
            entry.value = Dom(controllerValueAsDouble(value));
        } else if (entry.type == "TEXT") {
            entry.value = Dom(text);
        } else if (text.empty()) {
            // A type not listed above goes by its text: none gives 0.0, "12" gives the number 12.0
            // and "DN50" stays text.
            entry.value = Dom(0.0);
        } else if (isNumber(text)) {
            entry.value = Dom(controllerValueAsDouble(value));
        } else {
            entry.value = Dom(text);
        }
        details->params[name] = entry;
    }

    for (const Dom& part : controllerXmlList(script["Components"], "Part")) {
        std::string file = controllerXmlText(part["ShapeFileName"]);
        // The shape name stands in for a missing file name, and the type supplies the extension:
        // "arm" with type "kassy" gives "arm.kassy", without a type "arm.halvor".
        if (file.empty())
            file = controllerXmlText(part["ShapeName"]);
        const std::string type = controllerXmlText(part["ShapeFileType"]);
        details->componentFiles.insert(file + (type.empty() ? std::string(".halvor") : "." + type));
    }
    return details;
}

std::string ParametricContentBaseController::loadXMLContent(const std::string& search, const std::string& replacement,
                                                            const std::wstring& path)
{
    std::string text;
    if (SideFile::Read(path, ControllerMaxDescriptionBytes, text) != SideFile::Status::Ok)
        return std::string();
    // Searches the raw text, not the parsed XML, so a name written with an escaped character is
    // not found and the setup is refused. Just the first occurrence is replaced.
    const size_t at = text.find(search);
    if (at == std::string::npos)
        return std::string();
    return text.substr(0, at) + replacement + text.substr(at + search.size());
}

bool ParametricContentBaseController::isNumber(const std::string& text)
{
    if (text.empty())
        return false;
    const unsigned char first = static_cast<unsigned char>(text.front());
    // Letters are ruled out because the number parser would read "inf" and "nan" as values; "-inf"
    // passes this test and is stopped by the finite check below.
    if (std::isspace(first) || std::isalpha(first))
        return false;
    double value = 0.0;
    return controllerParseNumber(text, value) && std::isfinite(value);
}

void ParametricContentBaseController::tryFindDomainDetails(std::string& name, std::string& contentDomain,
                                                           std::string& familyClassName, std::string& partCategory)
{
    // isValid rejects this text in the domain, class and category, so an item needs other values
    // there before it can pass. The counter makes the generated names differ within the process:
    // untranslated, the first is "Unassigned (1)", the next "Unassigned (2)".
    contentDomain = familyClassName = partCategory = UnassignedStr;
    name = translate(UnassignedStr) + " (" + std::to_string(++g_controllerUnassignedNameCounter) + ")";
}

std::shared_ptr<PraxItem> ParametricContentBaseController::generateNewPraxItem()
{
    if (!m_xmlDetails || !m_sourceDetails)
        return nullptr;
    const XmlDetails& details = *m_xmlDetails;
    auto item = std::make_shared<PraxItem>();
    std::string name, domain, className, category;
    tryFindDomainDetails(name, domain, className, category);
    item->setLocalName(name);
    item->setLocalDescription(details.description);
    item->setContentDomain(domain);

    const auto data = item->embeddedData();
    data->setPartContentDomain(domain);
    data->setPartFamilyClassName(className);
    data->setPartCategory(category);
    data->setPartFamilyGlobalName(item->globalName());
    data->setPartFamilyId(controllerGuidUtf8());
    data->setPartFamilyLocalName(name);
    data->setLengthUnit(details.lengthUnit);
    item->setUri(PARTS_PATH + domain + "/" + className + "/" + data->partFamilyId() + PRAXITEM);
    // Splits the template name after its second character into two folder levels. The closing
    // slash matters: halvorFullFilePath skips references without one.
    item->references().push_back(PARTS_TEMPLATES_PATH + details.name.substr(0, 2) + "/" + details.name.substr(2) + "/");

    // Joins the names with semicolons and no leading one: parameters A, B and D give "A;B;D".
    std::string nameSet;
    for (const auto& entry : details.params)
        nameSet += (nameSet.empty() ? "" : ";") + entry.first;
    data->setGeometryParamNameSet(nameSet);
    data->setGeometryParamTemplate(details.name);

    data->clearGeometryParamGroups();
    auto group = std::make_shared<GeometryParamGroup>(translate("General"));
    group->setPriority(-1);
    for (const auto& entry : details.params)
        group->paramNameSet().insert(entry.first);
    data->setGeometryParamGroup(group);

    data->clearGeometryParamDetails();
    int64_t index = 0;
    for (const auto& [paramName, param] : details.params) {
        auto detail = std::make_shared<GeometryParamDetail>(paramName);
        detail->setPriority(index++);
        detail->setTooltip(param.description);
        // Numbers keep the Real type that a new description starts with, integers too;
        // setupPartSize looks at the value itself to give those an integer column.
        if (param.value.isBool())
            detail->setDataType(GeometryParamDetail::Boolean);
        else if (param.value.isString())
            detail->setDataType(GeometryParamDetail::Enumeration);
        data->setGeometryParamDetail(detail);
    }

    data->clearPartRecords();
    const std::string sizeName = data->partFamilyLocalName() + " - " + std::to_string(++g_controllerSizeNameCounter);
    data->setPartRecord(controllerNewPartRecord(sizeName, *item, details));
    return item;
}

// ---------------------------------------------------------------------------
// Part sizes

void ParametricContentBaseController::setupPartSize(IParametricContentView* view, bool reload)
{
    if (!view || !m_praxItem || !m_xmlDetails)
        return;
    const auto data = m_praxItem->embeddedData();
    IParametricContentView::PartSizeColumns columns;
    columns.push_back({5, translate("Part Size Name"), "name"});
    for (const auto& [name, param] : m_xmlDetails->params) {
        const auto detail = data->getGeometryParamDetail(name);
        const int dataType = detail ? detail->dataType() : 0;
        int32_t kind = 0;
        // The default value and the type the user chose both count: an integer default makes an
        // integer column even where the stored type is Real, and a decimal default does so once
        // the type is set to Integer. The toggle test comes first, so a Boolean type wins over an
        // integer default.
        if (param.value.isBool() || dataType == GeometryParamDetail::Boolean)
            kind = 2;
        else if (param.value.isInt() || dataType == GeometryParamDetail::Integer)
            kind = 1;
        else if (param.value.isString())
            kind = 5;
        columns.push_back({kind, detail ? detail->label() : name, name});
    }
    NamePairs rowNames{{"name", translate("Part Size Name")}};
    for (const auto& entry : data->partRecords())
        rowNames.emplace_back(entry.first, entry.second->partSizeLocalName());
    view->setupPartSizeTable(columns, rowNames, {}, {}, reload);
    // Both loops walk the same map, so row n here is the size named by entry n of rowNames.
    uint32_t row = 1;
    for (const auto& entry : data->partRecords())
        view->setPartSizeRow(row++, controllerRowValues(*entry.second));
}

bool ParametricContentBaseController::addSizeModelRow(const std::string& baseName)
{
    if (!supportsPartSize() || !m_praxItem || !m_xmlDetails)
        return false;
    const auto data = m_praxItem->embeddedData();
    // The number is the count of sizes before the new one: with three present, "Base" becomes
    // "Base - 3". The name need not be unique, since records are found by id.
    const std::string name = baseName + " - " + std::to_string(data->partRecords().size());
    const auto record = controllerNewPartRecord(name, *m_praxItem, *m_xmlDetails);
    data->setPartRecord(record);
    if (m_view)
        m_view->addPartSizeRow(record->partSizeId(), controllerRowValues(*record));
    m_dirty = true;
    return true;
}

bool ParametricContentBaseController::removeSizeModelRow(int row, const std::string& partSizeId)
{
    // The row and the id must refer to the same size: the item goes by the id, the view by the
    // row, and an unknown id changes neither.
    if (!supportsPartSize() || !m_praxItem || !m_praxItem->embeddedData()->hasPartRecord(partSizeId))
        return false;
    m_praxItem->embeddedData()->erasePartRecord(partSizeId);
    if (m_view)
        m_view->removePartSizeRow(row);
    m_dirty = true;
    return true;
}

void ParametricContentBaseController::setPartSizeDataValue(int64_t column, const std::string& partSizeId,
                                                           const std::string& key, bool additional, const Dom& value)
{
    if (!m_praxItem)
        return;
    const auto record = m_praxItem->embeddedData()->getPartRecord(partSizeId);
    if (!record)
        return;
    m_dirty = true;
    // Column 0 is the name whatever key is passed, and both the size and its local name take the
    // text; isValid later requires a non-empty size. Other cells go by key, and the flag says
    // whether it names an additional property or a geometry parameter.
    if (column == 0) {
        record->setSize(controllerCellText(value));
        record->setPartSizeLocalName(controllerCellText(value));
    } else if (additional) {
        record->setAdditionalProperty(key, value);
    } else {
        record->setGeometryParamValue(key, value);
    }
}

void ParametricContentBaseController::getDefinedAdditionalProperties(const std::string&,
                                                                     std::map<std::string, Dom>& properties)
{
    // The base defines no additional properties; the map is cleared so that nothing the caller
    // left in it becomes a column.
    properties.clear();
}

std::vector<Dom> ParametricContentBaseController::getAddAdditionalPropertyValues(const std::string& name,
                                                                                 const Dom& defaultValue) const
{
    std::vector<Dom> values;
    if (!m_praxItem)
        return values;
    // Gives one value per size in the same map order as the rows, with the default where a size
    // lacks the property. The default is shown but not stored in the record.
    for (const auto& entry : m_praxItem->embeddedData()->partRecords())
        values.push_back(entry.second->hasAdditionalProperty(name) ? entry.second->getAdditionalProperty(name)
                                                                    : defaultValue);
    return values;
}

void ParametricContentBaseController::addAdditionalProperties(IParametricContentView* view)
{
    if (!view || !m_xmlDetails || !m_praxItem)
        return;
    m_additionalPropertyCount = 0;
    std::map<std::string, Dom> properties;
    getDefinedAdditionalProperties(m_praxItem->embeddedData()->partFamilyClassName(), properties);
    for (const auto& [name, defaultValue] : properties) {
        view->addAdditionalPropertyColumn(name, controllerKindOfDefault(defaultValue),
                                          getAddAdditionalPropertyValues(name, defaultValue));
        ++m_additionalPropertyCount;
    }
}

void ParametricContentBaseController::removeAdditionalProperties(IParametricContentView* view, uint32_t count)
{
    if (!view || count == 0)
        return;
    view->removeAdditionalPropertyColumns(count);
    m_additionalPropertyCount = 0;
    m_dirty = true;
}

bool ParametricContentBaseController::propertyExists(const std::string& name) const
{
    return m_praxItem && m_praxItem->embeddedData()->hasGeometryParamDetail(name);
}

double ParametricContentBaseController::convToMetresFactor() const
{
    return m_praxItem ? PraxItem::convToMetresFactor(m_praxItem->embeddedData()->lengthUnit()) : 1.0;
}

Dom ParametricContentBaseController::getPartSizeOverrides(const std::string& partSizeId, std::string& key) const
{
    Dom overrides;
    std::string keyText;
    const double factor = convToMetresFactor();
    const auto record = m_praxItem ? m_praxItem->embeddedData()->getPartRecord(partSizeId) : nullptr;
    if (record && m_xmlDetails) {
        // Builds two results in one pass: the overrides with typed values, and a text of
        // name=value pairs that is hashed into the key. The map fixes the order of the pairs, so
        // equal sizes give equal keys; a record with the integers DN=50 and N=4 gives
        // "DN=50;N=4;".
        for (const auto& [name, value] : record->geometryParamValues()) {
            keyText += name + "=";
            const auto param = m_xmlDetails->params.find(name);
            // A value that the description does not know, or whose default is text, is passed on
            // as stored. The others are converted to the type of the default, so a "1" typed into
            // a toggle and a true give the same key.
            if (param == m_xmlDetails->params.end() || param->second.value.isString()) {
                overrides[name] = value;
                keyText += controllerCellText(value);
            } else if (param->second.value.isBool()) {
                const bool b = controllerValueAsBool(value);
                overrides[name] = Dom(b);
                keyText += b ? "1" : "0";
            } else if (param->second.value.isInt()) {
                const int64_t i = value.isString() ? static_cast<int64_t>(controllerValueAsDouble(value)) : value.asInt();
                overrides[name] = Dom(static_cast<long long>(i));
                keyText += std::to_string(i);
            } else {
                double d = controllerValueAsDouble(value);
                // Just lengths are scaled: with a factor of 0.001 a length of 50 becomes 0.05,
                // while an angle of 50 stays 50. The override keeps the full value, but the key
                // sees it cut to six decimals, so 0.0500001 and 0.0500004 share a key.
                if (param->second.value.isDouble() && param->second.type == "LENGTH")
                    d *= factor;
                overrides[name] = Dom(d);
                keyText += doubleToHexString(d, 6);
            }
            keyText += ";";
        }
    }
    key = ToUtf8(MD5Util::Of(keyText).toString());
    return overrides;
}

std::string ParametricContentBaseController::doubleToHexString(double value, int digits)
{
    // Cuts towards zero, not to the nearest: with 6 digits 1.2345678 becomes 1.234567 and
    // -1.2345678 becomes -1.234567.
    const double scale = std::pow(10.0, digits);
    const double scaled = value * scale;
    // Values no 64-bit integer holds keep their own bits.
    double truncated = value;
    // Converting a double to an integer type it does not fit is undefined behaviour, so
    // infinities, NaN and products of 9.2e18 or more skip the cut; the limit lies just under 2 to
    // the power 63. With 6 digits that means values from about 9.2e12 up.
    if (std::isfinite(scaled) && std::fabs(scaled) < 9.2e18)
        truncated = static_cast<double>(static_cast<int64_t>(scaled)) / scale;
    unsigned char bytes[sizeof(double)];
    // Takes the bytes in memory order, so the text depends on the machine's byte order. A
    // little-endian machine gives 1.0 as "000000f03f", since a byte below 16 writes a single
    // digit.
    std::memcpy(bytes, &truncated, sizeof bytes);
    static const char hex[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : bytes) {
        if (byte >= 16)
            text += hex[byte >> 4];
        text += hex[byte & 15];
    }
    return text;
}

// ---------------------------------------------------------------------------
// Appearance, name and placement

void ParametricContentBaseController::setupUIAppearance(IParametricContentView* view)
{
    if (!view || !m_praxItem)
        return;
    const auto data = m_praxItem->embeddedData();
    // The column positions are a contract with setAppearanceDataValue, which switches on the same
    // numbers: 0 is the priority, 6 the type, 9 the group. If a column moves, the switch, the
    // choice list under 6 and the read-only set have to follow.
    const IParametricContentView::AppearanceColumns columns{
        {translate("Priority"), 1}, {translate("Name"), 5},    {translate("Label"), 5},
        {translate("Tooltip"), 5},  {translate("Visible"), 2}, {translate("Editable"), 2},
        {translate("Type"), 4},     {translate("Min Value"), 0}, {translate("Max Value"), 0},
        {translate("Group Name"), 5}};
    // The inner keys are the numbers of GeometryParamDetail::DataType, so the chosen key can be
    // stored as the type.
    const IParametricContentView::ChoiceLists choices{
        {6,
         {{0, translate("Decimal")}, {1, translate("Integer")}, {2, translate("Toggle")},
          {3, translate("Drop down list")}}}};
    view->setupAppearanceTable(columns, data->geometryParamDetails().size(), choices, {0, 1});
    uint32_t row = 0;
    for (const auto& [name, detail] : data->geometryParamDetails()) {
        // A parameter in no group shows the default one; if several list it, the first by group
        // name wins.
        std::string groupName = translate("General");
        for (const auto& group : data->geometryParamGroups())
            if (group.second->paramNameSet().count(name)) {
                groupName = group.second->name();
                break;
            }
        // Visible and Editable are the stored hidden and readOnly flags inverted;
        // setAppearanceDataValue turns them back.
        view->setAppearanceRow(row++, {Dom(static_cast<long long>(detail->priority())), Dom(name), Dom(detail->label()),
                                       Dom(detail->tooltip()), Dom(!detail->hidden()), Dom(!detail->readOnly()),
                                       Dom(static_cast<unsigned long long>(detail->dataType())), Dom(detail->min()),
                                       Dom(detail->max()), Dom(groupName)});
    }
}

void ParametricContentBaseController::setAppearanceDataValue(int64_t column, const std::string& parameter,
                                                             const Dom& value)
{
    if (!m_praxItem)
        return;
    const auto data = m_praxItem->embeddedData();
    const auto detail = data->getGeometryParamDetail(parameter);
    if (!detail)
        return;
    m_dirty = true;
    switch (column) {
    case 0:
        detail->setPriority(value.isString() ? static_cast<int64_t>(controllerValueAsDouble(value)) : value.asInt());
        break;
    case 2:
        detail->setLabel(controllerCellText(value));
        if (m_view)
            m_view->setParameterLabel(parameter, detail->label());
        break;
    case 3:
        detail->setTooltip(controllerCellText(value));
        break;
    case 4:
        detail->setHidden(!controllerValueAsBool(value));
        break;
    case 5:
        detail->setReadOnly(!controllerValueAsBool(value));
        break;
    case 6: {
        const int64_t type = value.isString() ? static_cast<int64_t>(controllerValueAsDouble(value)) : value.asInt();
        // setDataType also discards the choices, and the bounds for a toggle or a list, so they do
        // not come back when the type is switched again.
        detail->setDataType(static_cast<GeometryParamDetail::DataType>(type));
        if (m_view)
            m_view->setParameterDataType(parameter, detail->dataType());
        break;
    }
    case 7:
        detail->setMin(controllerValueAsDouble(value));
        break;
    case 8:
        detail->setMax(controllerValueAsDouble(value));
        break;
    case 9: {
        std::string target = controllerCellText(value);
        if (target.empty())
            target = translate("General");
        // The parameter leaves its old group first, and a group left empty is erased. The break
        // has to follow at once, because erasing the entry invalidates the loop's position in the
        // map.
        for (const auto& group : data->geometryParamGroups()) {
            if (group.second->paramNameSet().erase(parameter)) {
                if (group.second->paramNameSet().empty())
                    data->eraseGeometryParamGroup(group.first);
                break;
            }
        }
        // Groups are made on demand under the typed name; priority 0 holds until prepareForSave
        // works one out from the members.
        if (const auto existing = data->getGeometryParamGroup(target)) {
            existing->paramNameSet().insert(parameter);
        } else {
            auto group = std::make_shared<GeometryParamGroup>(target);
            group->setLabel(target);
            group->setPriority(0);
            group->paramNameSet().insert(parameter);
            data->setGeometryParamGroup(group);
        }
        break;
    }
    default:
        break;
    }
}

uint64_t ParametricContentBaseController::numGeometryParameterGroups() const
{
    return m_praxItem ? m_praxItem->embeddedData()->geometryParamGroups().size() : 0;
}

uint64_t ParametricContentBaseController::numGeometryParameters() const
{
    return m_praxItem ? m_praxItem->embeddedData()->geometryParamDetails().size() : 0;
}

uint64_t ParametricContentBaseController::numGeometryParametersEditable() const
{
    if (!m_praxItem)
        return 0;
    const auto& details = m_praxItem->embeddedData()->geometryParamDetails();
    return std::count_if(details.begin(), details.end(), [](const auto& d) { return !d.second->readOnly(); });
}

uint64_t ParametricContentBaseController::numGeometryParametersVisible() const
{
    if (!m_praxItem)
        return 0;
    const auto& details = m_praxItem->embeddedData()->geometryParamDetails();
    return std::count_if(details.begin(), details.end(), [](const auto& d) { return !d.second->hidden(); });
}

void ParametricContentBaseController::setName(const std::string& name)
{
    if (!m_praxItem)
        return;
    // A new name also marks the catalogue as out of date, since its entry carries the name;
    // setDescription marks just the item.
    m_catalogUpdateNeeded = m_dirty = true;
    m_praxItem->setLocalName(name);
    m_praxItem->embeddedData()->setPartFamilyLocalName(name);
}

void ParametricContentBaseController::setDescription(const std::string& description)
{
    if (!m_praxItem)
        return;
    m_dirty = true;
    m_praxItem->setLocalDescription(description);
}

void ParametricContentBaseController::setInvertUp(bool value)
{
    // Setting the value it already has marks nothing, so writing back an unchanged value does not
    // make the item dirty.
    if (!m_praxItem || m_praxItem->embeddedData()->invertUp() == value)
        return;
    m_catalogUpdateNeeded = m_dirty = true;
    m_praxItem->embeddedData()->setInvertUp(value);
}

void ParametricContentBaseController::setFlipYZ(bool value)
{
    if (!m_praxItem || m_praxItem->embeddedData()->flipYZ() == value)
        return;
    m_catalogUpdateNeeded = m_dirty = true;
    m_praxItem->embeddedData()->setFlipYZ(value);
}

void ParametricContentBaseController::setTranslation(const Vec<3, double>& value)
{
    if (m_praxItem && controllerDiffers(m_praxItem->embeddedData()->translation(), value)) {
        m_catalogUpdateNeeded = m_dirty = true;
        m_praxItem->embeddedData()->setTranslation(value);
    }
}

void ParametricContentBaseController::setRotation(const Vec<3, double>& value)
{
    if (m_praxItem && controllerDiffers(m_praxItem->embeddedData()->rotation(), value)) {
        m_catalogUpdateNeeded = m_dirty = true;
        m_praxItem->embeddedData()->setRotation(value);
    }
}

// The base has no subfamilies: this setter does nothing, the getter gives an empty text and the
// list of types is empty.
void ParametricContentBaseController::setSubfamilyType(const std::string&) {}

std::string ParametricContentBaseController::getSubfamilyType() const
{
    return std::string();
}

ParametricContentBaseController::NamePairs
ParametricContentBaseController::supportedSubfamilyTypes(std::string& caption) const
{
    caption.clear();
    return NamePairs();
}

// ---------------------------------------------------------------------------
// Validation, saving and templates

bool ParametricContentBaseController::isValid()
{
    if (!m_view || !m_xmlDetails || !m_praxItem)
        return false;
    const auto data = m_praxItem->embeddedData();
    const std::string& name = m_praxItem->localName();
    if (name.empty() || name.find_first_of(":<>?*|\\") != std::string::npos)
        return false;
    if (data->partRecords().empty())
        return false;
    for (const std::string* field : {&m_praxItem->contentDomain(), &data->partContentDomain(),
                                     &data->partFamilyClassName(), &data->partCategory()})
        if (field->empty() || *field == UnassignedStr)
            return false;
    if (data->partFamilyLocalName().empty())
        return false;
    for (const auto& entry : data->partRecords())
        if (entry.second->size().empty())
            return false;
    return true;
}

void ParametricContentBaseController::prepareForSave()
{
    if (!m_view || !m_xmlDetails || !m_praxItem || m_readOnly)
        return;
    const auto data = m_praxItem->embeddedData();
    // Made once from the local name and then kept, so a later rename does not change it: "Pipe
    // elbow" gives "GLOBAL_PIPE_ELBOW".
    if (m_praxItem->globalName().empty())
        m_praxItem->setGlobalName(ToUtf8(StringUtils::ToUpperCase(
            L"GLOBAL_" + StringUtils::Replace(Utf8ToW(m_praxItem->localName()), L" ", L"_"))));
    data->setPartFamilyGlobalName(m_praxItem->globalName());
    data->setPartFamilyLocalName(m_praxItem->localName());
    // Ports took the content domain when their size was made, and it may have changed since.
    for (const auto& entry : data->partRecords())
        for (const auto& port : entry.second->ports())
            port->setPortType(m_praxItem->contentDomain());
    for (const auto& entry : data->geometryParamGroups()) {
        // A group takes the smallest priority among its members, so 4, 2 and 7 give 2. Names
        // without a description are passed over, and a group with none left gets the largest
        // 64-bit number, which comes last in ascending order.
        int64_t priority = std::numeric_limits<int64_t>::max();
        for (const std::string& name : entry.second->paramNameSet())
            if (const auto detail = data->getGeometryParamDetail(name))
                priority = std::min(priority, detail->priority());
        entry.second->setPriority(priority);
    }
}

bool ParametricContentBaseController::save()
{
    if (m_readOnly || !m_praxItem)
        return false;
    const auto library = modelContentLibrary();
    if (!library)
        return false;
    // The template folder first: an item never names files that are not there.
    if (m_sourceDetails && !copyFilesForNewStyle())
        return false;
    const std::wstring uri = Utf8ToW(m_praxItem->uri());
    // An existing file at the library's path is written where it lies; otherwise the local path
    // for the URI is used and its folder made if needed.
    std::wstring path = library->getFilePath(uri);
    if (path.empty() || !File::IsFile(path))
        path = library->getLocalPath(uri);
    if (path.empty() || !SideFile::MakeFolder(File::PathName(path)))
        return false;
    Dom json;
    m_praxItem->toDom(json);
    return SideFile::WriteJson(path, json, "\t", "\r\n");
}

bool ParametricContentBaseController::copyFilesForNewStyle()
{
    if (!m_sourceDetails || !m_praxItem || m_praxItem->references().empty())
        return false;
    const auto library = modelContentLibrary();
    if (!library)
        return false;
    const std::wstring target = library->getLocalPath(Utf8ToW(m_praxItem->references().front()));
    if (target.empty() || !SideFile::MakeFolder(target))
        return false;
    const std::vector<std::wstring>& files = m_sourceDetails->files;
    bool copied = true;
    // The files change names on the way: entries 0 and 1 become geom and param with their own
    // extensions, and a picture at entry 2 or 3 loses its prefix. So elbow.halvor, elbow.xml and
    // elbow_200.jpg arrive as geom.halvor, param.xml and 200.jpg, while components keep their
    // names.
    for (size_t i = 0; i < files.size(); ++i) {
        std::wstring name = files[i];
        if (i == 0)
            name = L"geom" + File::GetExtensionName(files[i], true);
        else if (i == 1)
            name = L"param" + File::GetExtensionName(files[i], true);
        else if (i <= 3 && files[i].find(L"200.jpg") != std::wstring::npos)
            name = L"200.jpg";
        else if (i <= 3 && files[i].find(L"dim.jpg") != std::wstring::npos)
            name = L"dim.jpg";
        // A new item stays new after a save: saving again copies the sources again.
        copied = SideFile::Copy(m_sourceDetails->folder + files[i], target + name, true) && copied;
    }
    const std::string& xml = m_sourceDetails->xmlContent;
    // Has to come after the copies: it replaces the copied description with the text that holds
    // the new template name. A failed copy does not stop the loop but still makes the result
    // false.
    return SideFile::Write(target + L"param.xml", xml) && copied;
}

bool ParametricContentBaseController::saveCatalogFile(const std::wstring& catalogPath)
{
    if (!m_praxItem)
        return false;
    const auto item = m_praxItem;
    // The initialiser runs only when the catalogue file does not exist yet, and initialize then
    // fails if the item's content domain is empty. An existing catalogue keeps its own global
    // name, description and domain.
    ParametricCatalogHelper helper([item](PraxCatalog& catalog) {
        catalog.setGlobalName(ToUtf8(StringUtils::ToUpperCase(Utf8ToW(item->globalName()))));
        catalog.setLocalDescription(item->localName());
        catalog.setContentDomain(item->contentDomain());
    });
    if (!helper.initialize(catalogPath))
        return false;
    // Keyed by family id, so saving a renamed item updates its entry instead of adding a second
    // one.
    helper.setItem(item->embeddedData()->partFamilyId(), item->localName(), item->uri());
    return helper.save();
}

void ParametricContentBaseController::exportAsTemplate(Dom& templ) const
{
    if (m_praxItem)
        m_praxItem->exportAsTemplate(templ);
}

bool ParametricContentBaseController::importFromTemplate(const Dom& templ, bool appearance)
{
    if (!m_xmlDetails || !m_praxItem || m_readOnly)
        return false;
    // Stays empty for an appearance import. Otherwise each parameter goes in with its default and
    // a flag that marks numeric lengths, the values that depend on the length unit.
    std::map<std::string, std::pair<Dom, bool>> parameters;
    if (!appearance)
        for (const auto& [name, param] : m_xmlDetails->params)
            parameters[name] = {param.value, param.value.isNumber() && param.type == "LENGTH"};
    if (!m_praxItem->importFromTemplate(templ, appearance, parameters))
        return false;
    // Just the table that the import concerns is rebuilt, the part sizes with the reload flag set;
    // without a view the item alone changes.
    if (appearance && supportsUIAppearance() && m_view) {
        setupUIAppearance(m_view);
        m_view->appearanceTableComplete();
    } else if (!appearance && supportsPartSize() && m_view) {
        setupPartSize(m_view, true);
        addAdditionalProperties(m_view);
        m_view->partSizeTableComplete();
    }
    m_dirty = true;
    return true;
}

} // namespace kvon::ParametricContent
